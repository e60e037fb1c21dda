#pragma once

#include "graphics/GdiGuards.h"
#include "graphics/PackedDIB.h"
#include "pages/PageView.h"

#include <windows.h>

#include <deque>
#include <memory>

// The page is never drawn straight onto the screen: it is composed in an
// off-screen copy whose pixels live in a DIB section, and only the
// rectangles that changed since the last flush are composed again and copied
// to the page window. The same buffer, composed whole, is what is printed.
class COffScreenBufferView : public CPageView
{
public:
    // The rectangles waiting for the next compose are merged into one past
    // this many.
    static constexpr size_t kMostDirtyRects = 64;

    COffScreenBufferView() = default;
    COffScreenBufferView(const COffScreenBufferView&) = delete;
    COffScreenBufferView& operator=(const COffScreenBufferView&) = delete;

    // Draws the page into the buffer within the rectangle, the whole page
    // when none.
    virtual void Compose(const RECT* rect) = 0;
    virtual ~COffScreenBufferView();
    virtual void GetBufferRect(RECT& rect) const;
    // The framed print image's size: the buffer with a 2-pixel frame round it.
    virtual void GetPrintRect(RECT& rect) const;

    bool CreateBuffer(HWND window, const CPackedDIB& background);
    void AddDirtyRect(const RECT& rect) override;
    void FlushDirty(HWND window);
    void BlitToWindow(HWND window, const RECT& rect);
    void PrintTo(HDC printer, const RECT& target);
    // Target is {x, y, width, height} in printer pixels.
    void DrawToPrinter(HDC printer, const RECT& target);

    CPackedDIB* GetBuffer() const { return m_pBuffer.get(); }
    // Newest first.
    const std::deque<RECT>& GetDirtyList() const { return m_dirtyList; }

private:
    template <typename Rects>
    void CopyToWindow(HWND window, Rects first, Rects end);

    std::unique_ptr<CPackedDIB> m_pBuffer;
    CBitmapOwner m_section;
    std::deque<RECT> m_dirtyList;
};
