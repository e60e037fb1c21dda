#include "view/AnimView.h"

#include "audio/SoundEffect.h"
#include "controls/CursorSet.h"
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
    DropCarry();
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

CSprite* CAnimView::StickerAt(int x, int y) const
{
    return m_pDocument != nullptr ? m_pDocument->GetSprites().HitTest(x, y) : nullptr;
}

void CAnimView::InvalidateSprite(CSprite* sprite)
{
    sprite->Invalidate(sprite->GetRect());
}

void CAnimView::CentreOn(CSprite* sprite, int x, int y)
{
    sprite->MoveTo(x - sprite->Width() / 2, y - sprite->Height() / 2);
    m_grabX = x - sprite->GetX();
    m_grabY = y - sprite->GetY();
}

RECT CAnimView::ConfiningRect(HWND window)
{
    // {90, 90, 934, 678} with the main window at the screen's corner, taken
    // from the page window itself so that it holds wherever the window is.
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(window, &client);
    POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    ::ClientToScreen(window, &corners[0]);
    ::ClientToScreen(window, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CAnimView::BeginCarry(HWND window, int x, int y, CSprite* sprite)
{
    if (sprite == nullptr)
        return;
    m_pCarried = sprite;
    ::SetCapture(window);
    m_pCursors->SetCursorState(CCursorSet::kHidden);
    CentreOn(sprite, x, y);
}

void CAnimView::BeginPaletteDrag(HWND window, int x, int y, CSprite* sprite)
{
    if (sprite == nullptr)
        return;
    m_pCarried = sprite;
    m_bPaletteDrag = true;
    // Taken from the button, which held the mouse until now.
    ::SetCapture(window);
    m_pCursors->SetCursorState(CCursorSet::kGrabHand);
    m_pCursors->ApplyCursor();
    CentreOn(sprite, x, y);
}

void CAnimView::NoteChange()
{
    if (m_pCarried == nullptr && m_pDocument != nullptr)
        m_pDocument->StickersChanged();
}

void CAnimView::OnLButtonDown(HWND window, WPARAM /*keys*/, int x, int y)
{
    if (m_pCarried != nullptr) {
        PlaceCarriedAt(window, x, y);
        EndCarry(window);
        NoteChange();
        return;
    }
    const int state = m_pCursors->GetCursorState();
    if (state == CCursorSet::kRemoveTool) {
        RemoveAt(window, x, y);
        m_pCursors->SetCursorState(CCursorSet::kArrow);
        m_pCursors->ApplyCursor();
        NoteChange();
        return;
    }
    if (state == CCursorSet::kFlipTool) {
        FlipAt(window, x, y);
        m_pCursors->SetCursorState(CCursorSet::kHand);
        m_pCursors->ApplyCursor();
        NoteChange();
        return;
    }
    if (CSprite* sticker = StickerAt(x, y)) {
        m_pCarried = sticker;
        // Below every layer the list hands out: it comes to the top. A corner
        // piece keeps its own layer: above the stickers already, and never to
        // be saved as a sticker of the page.
        if (sticker->GetLayer() >= CSprite::kNewLayer)
            sticker->SetLayer(CSprite::kNewLayer);
        m_pCursors->SetCursorState(CCursorSet::kGrabHand);
        m_pCursors->ApplyCursor();
        CentreOn(sticker, x, y);
        PlaySoundEffect(window, SoundEffect::Peel);
        ::SetCapture(window);
        const RECT confine = ConfiningRect(window);
        ::ClipCursor(&confine);
    }
    ::SetCapture(window);
}

void CAnimView::OnMouseMove(HWND window, WPARAM /*keys*/, int x, int y)
{
    if (m_pCarried != nullptr) {
        m_pCarried->MoveTo(x - m_grabX, y - m_grabY);
        POINT held = ClampToPage(window, x, y);
        if (!m_bPaletteDrag && (held.x != x || held.y != y)) {
            // Hold the cursor on the page; the move this makes brings the
            // sticker back with it.
            ::ClientToScreen(window, &held);
            ::SetCursorPos(held.x, held.y);
        }
        m_pCursors->ApplyCursor();
        return;
    }
    const int state = m_pCursors->GetCursorState();
    if (state == CCursorSet::kRemoveTool || state == CCursorSet::kFlipTool)
        return;
    m_pCursors->SetCursorState(StickerAt(x, y) != nullptr ? CCursorSet::kHand : CCursorSet::kArrow);
}

void CAnimView::OnLButtonUp(HWND window, WPARAM /*keys*/, int x, int y)
{
    if (m_bPaletteDrag) {
        RECT client = {0, 0, 0, 0};
        ::GetClientRect(window, &client);
        const POINT at = {x, y};
        if (::PtInRect(&client, at)) {
            m_pCarried->MoveTo(x - m_grabX, y - m_grabY);
        } else {
            // Let go off the page: as if it had never been taken.
            CSprite* dragged = m_pCarried;
            LetGo();
            InvalidateSprite(dragged);
            RemoveSprite(dragged);
            m_pCursors->SetCursorState(CCursorSet::kArrow);
            m_pCursors->ApplyCursor();
        }
    } else if (m_pCarried != nullptr) {
        PlaceCarriedAt(window, x, y);
    }
    EndCarry(window);
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
    NoteChange();
}

POINT CAnimView::ClampToPage(HWND window, int x, int y)
{
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(window, &client);
    return POINT{x < 0 ? 0 : (x > client.right ? client.right : x), y < 0 ? 0 : (y > client.bottom ? client.bottom : y)};
}

void CAnimView::PlaceCarriedAt(HWND window, int x, int y)
{
    // A pointer that jumps (a pen, a touch, a fast mouse) can click outside
    // the page before the move that would have brought the sticker back:
    // it is stuck with its grip, the centre, on the page all the same.
    const POINT at = ClampToPage(window, x, y);
    m_pCarried->MoveTo(at.x - m_grabX, at.y - m_grabY);
}

bool CAnimView::LetGo()
{
    // The carry is over before the capture goes: releasing it reports the
    // capture's change to this view again.
    m_pCarried = nullptr;
    const bool fromPalette = m_pCursors->IsPaletteCarry() || m_bPaletteDrag;
    m_bPaletteDrag = false;
    m_pCursors->ClearPaletteCarry();
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
    return fromPalette;
}

void CAnimView::EndCarry(HWND window)
{
    if (m_pCarried == nullptr)
        return;
    const bool dragged = m_bPaletteDrag;
    const bool fromPalette = LetGo();
    m_pCursors->SetCursorState(CCursorSet::kHand);
    PlaySoundEffect(window, SoundEffect::Stick);
    if (m_pHost == nullptr)
        return;
    // A drag has no place for a dialog before it ends: its new-sticker hint
    // comes once it is stuck.
    if (dragged)
        m_pHost->ShowNewStickerHintOnce(window);
    if (fromPalette)
        m_pHost->ShowMoveHintOnce(window);
}

void CAnimView::DropCarry()
{
    if (m_pCarried == nullptr)
        return;
    LetGo();
    m_pCursors->SetCursorState(CCursorSet::kArrow);
    m_pCursors->ApplyCursor();
    // No click chose where it went: its palette button is not chosen any more.
    if (m_pHost != nullptr)
        m_pHost->ReleasePaletteChoice();
}

void CAnimView::OnCaptureChanged(HWND window, HWND newCapture)
{
    // Another window took the mouse (a program in front, the system's menu,
    // a switch away): the carry ends as it would before a dialog. Taking
    // the capture again for this same window changes nothing.
    if (newCapture != window)
        DropCarry();
}

void CAnimView::OnRButtonDown(HWND window, WPARAM keys, int x, int y)
{
    WriteLog("CAnimView::OnRButtonDown");
    if (m_pCarried != nullptr) {
        // A right click while the left button drags a peeled sticker is
        // ignored: the drag goes on.
        if (keys & MK_LBUTTON)
            return;
        EndCarry(window);
        if (CSprite* sticker = StickerAt(x, y)) {
            InvalidateSprite(sticker);
            RemoveSprite(sticker);
        }
        m_pCursors->SetCursorState(CCursorSet::kArrow);
        m_pCursors->ApplyCursor();
        if (m_pHost != nullptr)
            m_pHost->ReleasePaletteChoice();
        NoteChange();
        return;
    }
    const int state = m_pCursors->GetCursorState();
    if (state == CCursorSet::kRemoveTool || state == CCursorSet::kFlipTool) {
        const bool acted = state == CCursorSet::kRemoveTool ? RemoveAt(window, x, y) : FlipAt(window, x, y);
        if (acted) {
            NoteChange();
            return;
        }
        m_pCursors->SetCursorState(CCursorSet::kArrow);
        m_pCursors->ApplyCursor();
        if (m_pHost != nullptr)
            m_pHost->EndToolMode();
        return;
    }
    if (CSprite* sticker = StickerAt(x, y)) {
        InvalidateSprite(sticker);
        sticker->ToggleFlip();
        m_pCursors->SetCursorState(CCursorSet::kHand);
        m_pCursors->ApplyCursor();
        PlaySoundEffect(window, SoundEffect::Flip);
        NoteChange();
    }
}

bool CAnimView::RemoveAt(HWND window, int x, int y)
{
    CSprite* sticker = StickerAt(x, y);
    if (sticker == nullptr)
        return false;
    InvalidateSprite(sticker);
    RemoveSprite(sticker);
    PlaySoundEffect(window, SoundEffect::Remove);
    return true;
}

bool CAnimView::FlipAt(HWND window, int x, int y)
{
    CSprite* sticker = StickerAt(x, y);
    if (sticker == nullptr)
        return false;
    InvalidateSprite(sticker);
    sticker->ToggleFlip();
    PlaySoundEffect(window, SoundEffect::Flip);
    return true;
}

void CAnimView::RemoveSprite(CSprite* sprite)
{
    if (m_pDocument == nullptr)
        return;
    if (sprite == m_pCarried)
        DropCarry();
    delete m_pDocument->GetSprites().Remove(sprite);
}

void CAnimView::ClearAll()
{
    if (m_pDocument == nullptr)
        return;
    CSpriteList& sprites = m_pDocument->GetSprites();
    while (sprites.Count() > 0) {
        CSprite* sprite = sprites.First();
        InvalidateSprite(sprite);
        RemoveSprite(sprite);
    }
}
