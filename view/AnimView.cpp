/*
 * Copies the document's background into the off-screen buffer and draws the sprites over it, both
 * limited to one rectangle. NewBackground has to succeed before Compose can draw, and it only
 * marks the page dirty; Repaint does the same marking and then flushes at once.
 */
#include "view/AnimView.h"

#include "base/Log.h"

CAnimView::~CAnimView() = default;

void CAnimView::Compose(const RECT* rect)
{
    // Nothing to compose on before a page has its background.
    CPackedDIB* buffer = GetBuffer();
    if (m_pDocument == nullptr || buffer == nullptr)
        return;
    CPackedDIB* background = m_pDocument->GetBackground();
    if (background == nullptr)
        return;

    RECT area = background->GetRect();
    if (rect != nullptr) {
        RECT clipped;
        // Without an overlap the area becomes empty, so a rectangle off the page does not fall
        // back to the whole page as a null one does.
        if (!::IntersectRect(&clipped, rect, &area))
            clipped = RECT{0, 0, 0, 0};
        area = clipped;
    }
    background->Blit(buffer, area.left, area.top, area.right - area.left, area.bottom - area.top, area.left,
                     area.top, CPackedDIB::kNoColourKey);

    m_pDocument->GetSprites().ForEachFromBottom([&](CSprite& sprite) { sprite.Draw(*buffer, &area); });
}

bool CAnimView::NewBackground(HWND window, CPackedDIB* background)
{
    // A new background comes with the old page's sprites deleted: the one
    // carried, if any, is gone with them.
    if (m_pHost != nullptr)
        m_pHost->PageReplaced();
    // The host has already been told by now, so a failure here does not undo that.
    if (background == nullptr || !CreateBuffer(window, *background)) {
        WriteLog("CAnimView::NewBackground Create failed");
        return false;
    }
    AddDirtyRect(background->GetRect());
    return true;
}

void CAnimView::OnSpriteAdded(CSprite* sprite)
{
    sprite->Invalidate(sprite->GetRect());
}

void CAnimView::Repaint(HWND pageWindow)
{
    if (m_pDocument == nullptr || m_pDocument->GetBackground() == nullptr)
        return;
    const RECT whole = m_pDocument->GetBackground()->GetRect();
    AddDirtyRect(whole);
    FlushDirty(pageWindow);
}
