#include "app/PageHand.h"

#include "app/ButtonSound.h"
#include "app/Tool.h"
#include "app/Tools.h"
#include "audio/SoundEffect.h"
#include "base/Log.h"
#include "controls/CursorSet.h"
#include "graphics/Sprite.h"
#include "pages/AnimDocBase.h"
#include "support/Initialization.h"
#include "view/AnimView.h"

void ConnectPage(CAnimDocBase& document, CAnimView& view, CPageHand& hand, CHandScreen& screen, CCursorSet& cursors)
{
    view.SetDocument(&document);
    view.SetHost(&hand);
    document.SetView(&view);
    hand.SetDocument(&document);
    hand.SetScreen(&screen);
    hand.SetCursorSet(&cursors);
}

void CPageHand::OnLButtonDown(HWND window, WPARAM /*keys*/, int x, int y)
{
    // A carry from a palette click holds the mouse, so a press on the
    // palette (a double click's second, say) comes here.
    if (m_pCarried != nullptr && m_origin == kPaletteClick && PressOnPalette(window, x, y))
        return;
    // Any press on the page lets the chosen palette button rise.
    ReleasePaletteChoice();
    if (m_pCarried != nullptr) {
        EndCarry(kClicked, x, y);
        return;
    }
    if (m_pArmedTool != nullptr) {
        const int look = m_pArmedTool->CursorAfterUse();
        UseToolAt(window, x, y);
        Disarm(look);
        NoteChange();
        return;
    }
    if (CSprite* sticker = StickerAt(x, y))
        Peel(window, sticker, x, y);
    ::SetCapture(window);
}

void CPageHand::OnLButtonUp(HWND /*window*/, WPARAM /*keys*/, int x, int y)
{
    // The release of a press that kept the carry keeps it too.
    if (m_bPressKeptCarry) {
        m_bPressKeptCarry = false;
        if (m_pCarried != nullptr)
            return;
    }
    ReleasePaletteChoice();
    // The end of a carry is a step of its own; nothing else changes the
    // page on a release.
    EndCarry(kReleased, x, y);
    SetToolButton(false);
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
}

void CPageHand::OnRButtonDown(HWND window, WPARAM keys, int x, int y)
{
    WriteLog("CAnimView::OnRButtonDown");
    if (m_pCarried != nullptr) {
        // A right click while the left button drags a sticker is ignored:
        // the drag goes on.
        if (keys & MK_LBUTTON)
            return;
        // The carried sticker is stuck, then the one under the mouse, which
        // may be that same one, is thrown away.
        EndCarry(kRightClicked);
        if (CSprite* sticker = StickerAt(x, y))
            RemoveSprite(sticker);
        m_look = CCursorSet::kArrow;
        ShowCursor();
        NoteChange();
        return;
    }
    if (m_pArmedTool != nullptr) {
        // The armed tool acts on every sticker right-clicked; a right click
        // on empty page puts it away.
        if (UseToolAt(window, x, y)) {
            NoteChange();
            return;
        }
        Disarm(CCursorSet::kArrow);
        return;
    }
    if (CSprite* sticker = StickerAt(x, y)) {
        sticker->Invalidate(sticker->GetRect());
        sticker->ToggleFlip();
        m_look = CCursorSet::kHand;
        ShowCursor();
        PlaySoundEffect(window, SoundEffect::Flip);
        NoteChange();
    }
}

void CPageHand::OnMouseMove(HWND window, WPARAM /*keys*/, int x, int y)
{
    if (m_pCarried != nullptr) {
        m_pCarried->MoveTo(x - m_grabX, y - m_grabY);
        const POINT held = ClampToPage(window, x, y);
        if (m_origin != kPaletteDrag && (held.x != x || held.y != y) && !IsOverOwnButton(window, x, y)) {
            // Hold the cursor on the page; the move this makes brings the
            // sticker back with it. A drag from the palette starts off the
            // page and is free to leave it, and a sticker clicked out of
            // the palette leaves the cursor alone over its own button, so
            // that a double click's second press from a shaking hand still
            // lands there.
            POINT onScreen = held;
            ::ClientToScreen(window, &onScreen);
            ::SetCursorPos(onScreen.x, onScreen.y);
        }
        ShowCursor();
        return;
    }
    if (m_pArmedTool != nullptr)
        return;
    m_look = StickerAt(x, y) != nullptr ? CCursorSet::kHand : CCursorSet::kArrow;
    ShowCursor();
}

void CPageHand::OnCaptureChanged(HWND window, HWND newCapture)
{
    // Another window took the mouse (a program in front, the system's menu,
    // a switch away). Taking the capture again for this same window changes
    // nothing.
    if (newCapture == window)
        return;
    // A palette button pressed while a sticker clicked out of the palette is
    // in hand (a double click's second press that came to the button, say)
    // holds the mouse until it is let go; its command then decides.
    if (m_pCarried != nullptr && m_origin == kPaletteClick && IsPaletteButton(window, newCapture))
        return;
    EndCarry(kInterrupted);
}

void CPageHand::PutToolAway()
{
    Disarm(CCursorSet::kArrow);
}

void CPageHand::TakeFromPalette(HWND pageWindow, int identifier, const char* imageName, int32_t number, bool dragged)
{
    // A sticker clicked out of the palette and still in hand was never
    // stuck: taking again, from its own button or another, puts it back.
    if (m_pCarried != nullptr && m_origin == kPaletteClick)
        PutBack();
    else
        EndCarry(kInterrupted);
    SetToolButton(false);
    if (m_pDocument == nullptr)
        return;
    if (m_pDocument->GetSprites().Count() >= kPageSpriteLimit) {
        m_pScreen->ShowPageFull(pageWindow);
        m_chosenPalette = identifier;
        ReleasePaletteChoice();
        return;
    }
    if (m_chosenPalette != identifier)
        ReleasePaletteChoice();
    m_chosenPalette = identifier;
    // A sticker taken puts the tool away.
    m_pArmedTool = nullptr;
    const FurnitureRow* button = FindFurniture(identifier);
    PlayButtonSound(pageWindow, button != nullptr ? button->sound : FurnitureSound::kPeel);
    // A drag has no place for a dialog before it ends: its hint comes once
    // the sticker is stuck.
    if (!dragged)
        HintOnce(pageWindow, g_newStickerHint, "NewStkrDialogBkg");

    // Asked only now: the hint's button, where the mouse then is, may be
    // far from the palette button.
    POINT at;
    ::GetCursorPos(&at);
    ::ScreenToClient(pageWindow, &at);
    CSprite* sprite = imageName != nullptr ? m_pDocument->AddSprite(imageName, number, &at) : nullptr;
    if (sprite == nullptr) {
        // Nothing to drag: the drag leaves no chosen button.
        if (dragged)
            ReleasePaletteChoice();
        m_look = CCursorSet::kArrow;
        ShowCursor();
        return;
    }
    BeginCarry(pageWindow, sprite, dragged ? kPaletteDrag : kPaletteClick, at.x, at.y);
}

bool CPageHand::PressOnPalette(HWND window, int x, int y)
{
    if (IsOnPage(window, x, y))
        return false;
    const HWND button = PaletteButtonAt(window, x, y);
    const int identifier = button != nullptr ? ::GetDlgCtrlID(button) : kNoIdentifier;
    if (identifier == kNoIdentifier)
        return false;
    if (identifier == m_chosenPalette) {
        // The sticker is in hand already: it stays there.
        m_bPressKeptCarry = true;
        return true;
    }
    // Another sticker wanted: the one in hand goes back, as if never taken,
    // and the press goes on to its button, which takes its own sticker when
    // it is let go, as any click on it does.
    PutBack();
    ReleasePaletteChoice();
    m_look = CCursorSet::kArrow;
    ShowCursor();
    POINT at = {x, y};
    ::MapWindowPoints(window, button, &at, 1);
    ::PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    return true;
}

bool CPageHand::IsOverOwnButton(HWND window, int x, int y) const
{
    if (m_origin != kPaletteClick)
        return false;
    const HWND button = PaletteButtonAt(window, x, y);
    return button != nullptr && ::GetDlgCtrlID(button) == m_chosenPalette;
}

void CPageHand::PutBack()
{
    CSprite* sprite = m_pCarried;
    LetGo();
    if (sprite != nullptr)
        RemoveSprite(sprite);
}

HWND CPageHand::PaletteButtonAt(HWND window, int x, int y)
{
    const HWND parent = ::GetParent(window);
    if (parent == nullptr)
        return nullptr;
    POINT at = {x, y};
    ::MapWindowPoints(window, parent, &at, 1);
    const HWND child = ::ChildWindowFromPointEx(parent, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    return IsPaletteButton(window, child) ? child : nullptr;
}

bool CPageHand::IsPaletteButton(HWND window, HWND other)
{
    if (other == nullptr || other == window || ::GetParent(other) != ::GetParent(window))
        return false;
    return IsInGroup(ButtonGroup::kPalette, ::GetDlgCtrlID(other));
}

void CPageHand::ArmTool(HWND owner, int identifier)
{
    const CTool* tool = ToolOfCommand(identifier);
    if (tool == nullptr)
        return;
    int& hint = tool->HintFlag();
    // A sticker in hand is stuck by the next click whatever tool is asked
    // for, so the tool is not taken up; only its first hint, a dialog,
    // ends the carry before it.
    if (m_pCarried != nullptr && hint == 0)
        return;
    HintOnce(owner, hint, tool->HintFace());
    ReleasePaletteChoice();
    if (GetChosenToolButton() != kNoIdentifier && GetChosenToolButton() != identifier)
        m_pScreen->ReleaseToolButton(GetChosenToolButton());
    m_pArmedTool = tool;
    m_toolButtonDown = tool->StaysDown();
    m_pScreen->ShowToolButton(identifier);
    // Shown at the next move over the page: the mouse is on the button now.
    if (m_pCursors != nullptr)
        m_pCursors->SetCursorState(CursorState());
}

void CPageHand::ClearPage(HWND owner)
{
    EndCarry(kInterrupted);
    SetToolButton(false);
    if (m_pDocument == nullptr)
        return;
    CSpriteList& sprites = m_pDocument->GetSprites();
    const FurnitureRow* clear = FindFurniture(IDM_CLEAR);
    if (sprites.Count() > kCornerPieceSprites && clear != nullptr)
        PlayButtonSound(owner, clear->sound);
    while (sprites.Count() > 0)
        RemoveSprite(sprites.First());
}

void CPageHand::ReleasePaletteChoice()
{
    if (m_chosenPalette == kNoIdentifier)
        return;
    const int chosen = m_chosenPalette;
    m_chosenPalette = kNoIdentifier;
    if (m_pScreen != nullptr)
        m_pScreen->ReleasePaletteButton(chosen);
}

CPageHand::Result CPageHand::EndCarry(Ending ending, int x, int y)
{
    if (m_pCarried == nullptr)
        return kNoCarry;
    CSprite* sprite = m_pCarried;
    const Origin origin = m_origin;
    const HWND window = m_hWindow;
    // The child's own click or release puts the grip under the mouse;
    // anything else leaves it where the last move did.
    const bool gesture = ending != kInterrupted;
    const POINT grip = ending == kClicked || ending == kReleased
                           ? POINT{x, y}
                           : POINT{sprite->GetX() + m_grabX, sprite->GetY() + m_grabY};
    LetGo();
    ReleasePaletteChoice();

    if (origin == kPaletteDrag && !IsOnPage(window, grip.x, grip.y)) {
        // Let go off the page: as if it had never been taken.
        RemoveSprite(sprite);
        m_look = CCursorSet::kArrow;
        ShowCursor();
        return kGone;
    }
    // A pointer that jumps (a pen, a touch, a fast mouse, a key while the
    // drag is off the page) can end a carry outside the page: the sticker
    // is stuck with its grip on the page all the same.
    const POINT at = ClampToPage(window, grip.x, grip.y);
    sprite->MoveTo(at.x - m_grabX, at.y - m_grabY);
    m_look = gesture ? CCursorSet::kHand : CCursorSet::kArrow;
    ShowCursor();
    const bool stepped = NoteChange();
    if (gesture) {
        PlaySoundEffect(window, SoundEffect::Stick);
        if (origin == kPaletteDrag)
            HintOnce(window, g_newStickerHint, "NewStkrDialogBkg");
        if (origin != kPeel)
            HintOnce(window, g_moveHint, "MoveStkrDialogBkg");
    }
    return stepped ? kStuck : kStuckUnchanged;
}

void CPageHand::PageReplaced()
{
    if (m_pCarried == nullptr)
        return;
    LetGo();
    ReleasePaletteChoice();
    m_look = CCursorSet::kArrow;
    ShowCursor();
}

int CPageHand::CursorState() const
{
    if (m_pCarried != nullptr)
        return m_origin == kPaletteClick ? CCursorSet::kHidden : CCursorSet::kGrabHand;
    if (m_pArmedTool != nullptr)
        return m_pArmedTool->Cursor();
    return m_look;
}

RECT CPageHand::ConfiningRect(HWND window)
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

void CPageHand::BeginCarry(HWND window, CSprite* sprite, Origin origin, int x, int y)
{
    m_pCarried = sprite;
    m_origin = origin;
    m_hWindow = window;
    sprite->MoveTo(x - sprite->Width() / 2, y - sprite->Height() / 2);
    m_grabX = x - sprite->GetX();
    m_grabY = y - sprite->GetY();
    // A palette button held the mouse until now.
    ::SetCapture(window);
    ShowCursor();
}

void CPageHand::Peel(HWND window, CSprite* sticker, int x, int y)
{
    // Below every layer the list hands out: it comes to the top. A corner
    // piece keeps its own layer: above the stickers already, and never to
    // be saved as a sticker of the page.
    if (sticker->GetLayer() >= CSprite::kNewLayer)
        sticker->SetLayer(CSprite::kNewLayer);
    BeginCarry(window, sticker, kPeel, x, y);
    PlaySoundEffect(window, SoundEffect::Peel);
    const RECT confine = ConfiningRect(window);
    ::ClipCursor(&confine);
}

void CPageHand::LetGo()
{
    m_bPressKeptCarry = false;
    // The carry is over before the capture goes: releasing it reports the
    // capture's change to the page window again.
    m_pCarried = nullptr;
    m_origin = kNothing;
    ::ReleaseCapture();
    ::ClipCursor(nullptr);
}

void CPageHand::Disarm(int look)
{
    SetToolButton(false);
    m_pArmedTool = nullptr;
    m_look = look;
    ShowCursor();
}

void CPageHand::SetToolButton(bool down)
{
    if (!down && GetChosenToolButton() != kNoIdentifier && m_pScreen != nullptr)
        m_pScreen->ReleaseToolButton(GetChosenToolButton());
    m_toolButtonDown = down;
}

bool CPageHand::UseToolAt(HWND window, int x, int y)
{
    CSprite* sticker = StickerAt(x, y);
    if (sticker == nullptr || m_pArmedTool == nullptr || m_pDocument == nullptr)
        return false;
    m_pArmedTool->Use(m_pDocument->GetSprites(), *sticker);
    PlayButtonSound(window, m_pArmedTool->Sound());
    return true;
}

int CPageHand::GetArmedTool() const
{
    return m_pArmedTool != nullptr ? m_pArmedTool->Command() : kNoIdentifier;
}

void CPageHand::RemoveSprite(CSprite* sprite)
{
    if (m_pDocument == nullptr)
        return;
    sprite->Invalidate(sprite->GetRect());
    delete m_pDocument->GetSprites().Remove(sprite);
}

CSprite* CPageHand::StickerAt(int x, int y) const
{
    return m_pDocument != nullptr ? m_pDocument->GetSprites().HitTest(x, y) : nullptr;
}

void CPageHand::HintOnce(HWND owner, int& flag, const char* faceName)
{
    if (flag == 0 || m_pScreen == nullptr)
        return;
    // A dialog over a hidden, captured cursor could not be answered.
    EndCarry(kInterrupted);
    m_pScreen->ShowHint(owner, flag, faceName);
}

bool CPageHand::NoteChange()
{
    return m_pCarried == nullptr && m_pDocument != nullptr && m_pDocument->StickersChanged();
}

void CPageHand::ShowCursor()
{
    if (m_pCursors == nullptr)
        return;
    m_pCursors->SetCursorState(CursorState());
    m_pCursors->ApplyCursor();
}

POINT CPageHand::ClampToPage(HWND window, int x, int y)
{
    // Onto the page's last column and row, as IsOnPage counts them: right
    // and bottom are past the page.
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(window, &client);
    const LONG lastX = client.right > 0 ? client.right - 1 : 0;
    const LONG lastY = client.bottom > 0 ? client.bottom - 1 : 0;
    return POINT{x < 0 ? 0 : (x > lastX ? lastX : x), y < 0 ? 0 : (y > lastY ? lastY : y)};
}

bool CPageHand::IsOnPage(HWND window, int x, int y)
{
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(window, &client);
    const POINT at = {x, y};
    return ::PtInRect(&client, at) != FALSE;
}
