#pragma once

#include "pages/AnimDocBase.h"
#include "view/OffScreenBufferView.h"

// The page view: composes the page from the document's background and its
// sprites, bottom to top, and shows it in the page window. The mouse on the
// page is handled here too.
class CAnimView : public COffScreenBufferView
{
public:
    CAnimView() = default;
    ~CAnimView() override;

    void SetDocument(CAnimDocBase* document) { m_pDocument = document; }
    CAnimDocBase* GetDocument() const { return m_pDocument; }

    void Compose(const RECT* rect) override;
    bool NewBackground(HWND window, CPackedDIB* background) override;
    void OnSpriteAdded(CSprite* sprite) override;
    // From the page window's paint message: the whole page is shown now and
    // once more at the next idle flush.
    void Repaint(HWND pageWindow);

    // The mouse on the page, in page pixels, from the page window.
    virtual void OnLButtonDown(HWND window, WPARAM keys, int x, int y);
    virtual void OnRButtonDown(HWND window, WPARAM keys, int x, int y);
    virtual void OnMouseMove(HWND window, WPARAM keys, int x, int y);
    void OnLButtonUp(HWND window, WPARAM keys, int x, int y);

private:
    CAnimDocBase* m_pDocument = nullptr;
};
