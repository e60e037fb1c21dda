#include "view/OffScreenBufferView.h"

#include "graphics/GdiGuards.h"
#include "base/Log.h"

#include <cstring>
#include <iterator>

namespace {

const DWORD kWhite = 0x00FFFFFF;
const DWORD kBlack = 0;

// Blackens (or whitens) the corners of an image into quarter circles: in row
// i from the top and from the bottom, the first widths[i] pixels from either
// side.
template <size_t N>
void RoundCorners(CPackedDIB& image, const int (&widths)[N], DWORD colour)
{
    const BYTE bytes[3] = {static_cast<BYTE>((colour >> 16) & 0xFF), static_cast<BYTE>((colour >> 8) & 0xFF),
                           static_cast<BYTE>(colour & 0xFF)};
    const LONG width = image.Width();
    const LONG height = image.Height();
    for (size_t i = 0; i < N; ++i) {
        // With a height of 100, i = 0 gives rows 0 and 99, and i = 1 gives rows 1 and 98.
        const LONG rows[2] = {static_cast<LONG>(i), height - 1 - static_cast<LONG>(i)};
        for (LONG row : rows) {
            for (LONG j = 0; j < widths[i]; ++j) {
                for (LONG x : {j, width - 1 - j}) {
                    // The null test skips positions for which the image has no pixel.
                    if (BYTE* pixel = image.PixelAddress(x, row))
                        std::memcpy(pixel, bytes, 3);
                }
            }
        }
    }
}

}  // namespace

COffScreenBufferView::~COffScreenBufferView()
{
    // The buffer points into the section's pixels, so it goes first.
    m_pBuffer.reset();
    m_section.Reset();
}

void COffScreenBufferView::GetBufferRect(RECT& rect) const
{
    rect = m_pBuffer ? m_pBuffer->GetRect() : RECT{0, 0, 0, 0};
}

void COffScreenBufferView::GetPrintRect(RECT& rect) const
{
    GetBufferRect(rect);
    rect.right += 4;
    rect.bottom += 4;
}

bool COffScreenBufferView::CreateBuffer(HWND window, const CPackedDIB& background)
{
    const BITMAPINFOHEADER* header = background.GetHeader();
    // The last page's buffer serves the next page of its size, as every page
    // is: the next compose writes all of it, and a new section's pages would
    // all have to be found and cleared by the system again on a page turn.
    if (m_pBuffer && m_section.Get() != nullptr && header != nullptr && m_pBuffer->GetHeader() != nullptr &&
        m_pBuffer->GetHeader()->biWidth == header->biWidth && m_pBuffer->GetHeader()->biHeight == header->biHeight &&
        header->biBitCount == 24)
        return true;
    m_pBuffer = std::make_unique<CPackedDIB>(32, 32);
    CWindowDC dc(window);

    m_section.Reset();
    void* bits = nullptr;
    if (header != nullptr) {
        BITMAPINFO info = {};
        info.bmiHeader = *header;
        m_section.Reset(::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    }
    if (!m_pBuffer->Attach(header, static_cast<BYTE*>(bits))) {
        WriteLog("Failed to create off screen dib");
        m_pBuffer.reset();
        return false;
    }
    return true;
}

void COffScreenBufferView::AddDirtyRect(const RECT& rect)
{
    RECT overlap;
    if (!m_dirtyList.empty() && ::IntersectRect(&overlap, &m_dirtyList.front(), &rect)) {
        RECT merged;
        ::UnionRect(&merged, &m_dirtyList.front(), &rect);
        m_dirtyList.front() = merged;
        return;
    }
    // However many sprites report at once (a page file of thousands of
    // stickers, all shown together), the next compose walks the sprites for
    // a bounded number of rectangles: past that many, one rectangle round
    // them all is composed, which gives the same pixels.
    if (m_dirtyList.size() >= kMostDirtyRects) {
        RECT all = rect;
        for (const RECT& dirty : m_dirtyList)
            ::UnionRect(&all, &all, &dirty);
        m_dirtyList.clear();
        m_dirtyList.push_front(all);
        return;
    }
    m_dirtyList.push_front(rect);
}

void COffScreenBufferView::FlushDirty(HWND window)
{
    // Everything is composed before anything is copied.
    for (const RECT& rect : m_dirtyList)
        Compose(&rect);
    CopyToWindow(window, m_dirtyList.begin(), m_dirtyList.end());
    m_dirtyList.clear();
}

void COffScreenBufferView::BlitToWindow(HWND window, const RECT& rect)
{
    // The single rectangle is passed as a range of one element.
    CopyToWindow(window, &rect, &rect + 1);
}

template <typename Rects>
void COffScreenBufferView::CopyToWindow(HWND window, Rects first, Rects end)
{
    // Leaving early on an empty range avoids taking a window DC for nothing.
    if (!m_pBuffer || m_section.Get() == nullptr || first == end)
        return;
    RECT bufferRect;
    GetBufferRect(bufferRect);
    // One window DC and one memory DC serve every rectangle.
    CWindowDC dc(window);
    CMemoryDC memory(dc.Get(), m_section.Get());
    if (!memory.IsReady())
        return;
    for (; first != end; ++first) {
        RECT clipped;
        // Rectangles may reach past the page; only the part inside the buffer is copied, to the
        // same coordinates in the window.
        if (::IntersectRect(&clipped, &*first, &bufferRect))
            ::BitBlt(dc.Get(), clipped.left, clipped.top, clipped.right - clipped.left, clipped.bottom - clipped.top,
                     memory.Get(), clipped.left, clipped.top, SRCCOPY);
    }
}

void COffScreenBufferView::PrintTo(HDC printer, const RECT& target)
{
    RECT whole;
    GetBufferRect(whole);
    Compose(&whole);
    DrawToPrinter(printer, target);
}

void COffScreenBufferView::DrawToPrinter(HDC printer, const RECT& target)
{
    if (!m_pBuffer)
        return;
    const LONG width = m_pBuffer->Width();
    const LONG height = m_pBuffer->Height();
    WriteLog("rcDIB.left %i top %i right %i bottom %i", 0, 0, static_cast<int>(width), static_cast<int>(height));
    WriteLog("rcDraw->left %i top %i right %i bottom %i", static_cast<int>(target.left),
             static_cast<int>(target.top), static_cast<int>(target.right), static_cast<int>(target.bottom));
    WriteLog("COffScreenBufferView::DrawToPrinter: Using StretchDIBits to draw");

    CPackedDIB print(width + 4, height + 4);
    if (print.GetPixels() == nullptr)
        return;
    // Zeroed pixels are black, and the 2-pixel border that the page does not cover stays so as the
    // frame.
    std::memset(print.GetPixels(), 0, print.GetByteSize());

    static const int kPageCorner[] = {7, 4, 3, 2, 1, 1, 1};
    static const int kPaperCorner[] = {6, 4, 3, 2, 1, 1};
    // The design blackens the corners in the on-screen buffer itself, not in
    // a copy; the next compose of those pixels paints them over again.
    RoundCorners(*m_pBuffer, kPageCorner, kBlack);
    // The outer corners are whitened before the page goes in. In row 2 the whitening covers x = 0
    // to 2, but the page starts at x = 2 and puts its own blackened corner there, so the dark
    // outline follows the curve.
    RoundCorners(print, kPaperCorner, kWhite);
    m_pBuffer->Blit(&print, 2, 2, width, height, 0, 0, CPackedDIB::kNoColourKey);

    BITMAPINFO info = {};
    info.bmiHeader = *print.GetHeader();
    ::StretchDIBits(printer, target.left, target.top, target.right, target.bottom, 0, 0, width + 4, height + 4,
                    print.GetPixels(), &info, DIB_RGB_COLORS, SRCCOPY);
}
