#pragma once

#include "pages/AnimDocBase.h"
#include "view/OffScreenBufferView.h"
#include "view/PageViewHost.h"

// The page view: composes the page from the document's background and its
// sprites, bottom to top, and shows it in the page window.
class CAnimView : public COffScreenBufferView
{
public:
    CAnimView() = default;
    CAnimView(const CAnimView&) = delete;
    CAnimView& operator=(const CAnimView&) = delete;
    ~CAnimView() override;

    void SetDocument(CAnimDocBase* document) { m_pDocument = document; }
    CAnimDocBase* GetDocument() const { return m_pDocument; }
    void SetHost(CPageViewHost* host) { m_pHost = host; }

    void Compose(const RECT* rect) override;
    bool NewBackground(HWND window, CPackedDIB* background) override;
    void OnSpriteAdded(CSprite* sprite) override;
    // From the page window's paint message: the whole page is shown now.
    void Repaint(HWND pageWindow);

private:
    CAnimDocBase* m_pDocument = nullptr;
    CPageViewHost* m_pHost = nullptr;
};
