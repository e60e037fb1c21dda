#include "app/AlbumScreen.h"

#include "app/Hints.h"
#include "app/PageObjects.h"
#include "app/PageWindow.h"
#include "app/Tool.h"
#include "app/Tools.h"
#include "controls/BitmapDialog.h"
#include "controls/ButtonGroups.h"
#include "controls/DrawRules.h"
#include "controls/KeyPress.h"
#include "controls/SubClass.h"
#include "pages/Catalogue.h"
#include "pages/Layout.h"
#include "pages/PageSelector.h"
#include "support/Initialization.h"

CAlbumScreen g_albumScreen;

namespace {

// The bars round the page window.
const POINT kTopBar = {0, 0};
const POINT kBottomBar = {0, kPageTop + kPageHeight};
const POINT kLeftBar = {0, kPageTop};
const POINT kRightBar = {kPageLeft + kPageWidth, kPageTop};
const POINT kPageLabel = {kPageLabelLeft, kPageLabelTop};
// How long a key keeps its button shown pressed.
const DWORD kKeyPressMs = 125;

// A tool button whose tool keeps it down while it is armed; the others
// look pressed only while they are held.
bool StaysDown(int identifier)
{
    const CTool* tool = ToolOfCommand(identifier);
    return tool != nullptr && tool->StaysDown();
}

void SetHighlight(HWND button, BOOL on)
{
    ::SendMessageA(button, BM_SETSTATE, on, 0);
}

void InvalidateClient(HWND window)
{
    RECT client;
    ::GetClientRect(window, &client);
    ::InvalidateRect(window, &client, FALSE);
}

}  // namespace

// GetWindow answers none for an index of -1.
HWND ToolButtonWindow(int identifier)
{
    return g_toolButtons.GetWindow(IndexInGroup(ButtonGroup::kTools, identifier));
}

HWND SetTabWindow(int identifier)
{
    return g_tabButtons.GetWindow(IndexInGroup(ButtonGroup::kTabs, identifier));
}

HWND PaletteButtonWindow(int identifier)
{
    return g_paletteButtons.GetWindow(IndexInGroup(ButtonGroup::kPalette, identifier));
}

CAlbumScreen::~CAlbumScreen() = default;

void CAlbumScreen::LoadArt(HWND mainWindow)
{
    LoadFace(m_horizontalBars, ScreenPictureFace(ScreenPicture::HorizontalBars), mainWindow);
    LoadFace(m_sideBars, ScreenPictureFace(ScreenPicture::SideBars), mainWindow);
    LoadFace(m_pageLabel, ScreenPictureFace(ScreenPicture::PageLabels), mainWindow);
}

void CAlbumScreen::LoadButtonFaces(HWND mainWindow)
{
    // The catalogue's tables are the descriptors, complete from the start.
    g_toolButtons.LoadFaces(ToolButtonEntry, mainWindow);
    g_tabButtons.LoadFaces(SetTabEntry, mainWindow);
    g_paletteButtons.LoadFaces(PaletteButtonEntry, mainWindow);
}

void CAlbumScreen::Paint(HDC dc)
{
    m_horizontalBars.DrawCell(dc, 0, kTopBar);
    m_horizontalBars.DrawCell(dc, 1, kBottomBar);
    m_sideBars.DrawCell(dc, 0, kLeftBar);
    m_sideBars.DrawCell(dc, 1, kRightBar);
    DrawPageLabel(dc);
    // The page has its own window, so it is repainted through the view after the frame. Between
    // the start command and the posted creation message that window does not exist, and a paint
    // then draws the frame alone.
    const HWND pageWindow = GetPageWindow();
    if (pageWindow != nullptr)
        g_pageView.Repaint(pageWindow);
}

void CAlbumScreen::DrawPageLabel(HDC dc)
{
    // The current page number is itself the cell index, so the label picture must keep its cells
    // in page order.
    m_pageLabel.DrawCell(dc, g_pageSelector.CurrentPage(), kPageLabel);
}

void CAlbumScreen::CreateControls(HWND mainWindow)
{
    if (m_pPageWindow == nullptr)
        m_pPageWindow = CreatePageWindow(mainWindow);
    g_toolButtons.CreateButtons(mainWindow, g_toolButtonLayout.data());
    g_toolButtons.SubclassAll();
    g_tabButtons.CreateButtons(mainWindow, g_tabButtonLayout.data());
    g_tabButtons.SubclassAll();
    g_paletteButtons.CreateButtons(mainWindow, g_paletteButtonLayout.data());
    g_paletteButtons.SubclassAll();
    InvalidateClient(mainWindow);
}

void CAlbumScreen::DrawItem(const DRAWITEMSTRUCT* item, int identifier)
{
    const int tool = IndexInGroup(ButtonGroup::kTools, identifier);
    const int tab = IndexInGroup(ButtonGroup::kTabs, identifier);
    int requested = kDrawNothing;
    if (tool >= 0 && StaysDown(identifier))
        requested = StayDownRequest(*item, identifier, g_pageHand.GetChosenToolButton(), m_focusedTool, m_toolPressedInside);
    else if (tool >= 0)
        requested = MomentaryRequest(*item);
    else if (tab >= 0)
        requested = StayDownRequest(*item, identifier, m_currentSetTab, m_focusedTab, m_tabPressedInside);
    if (requested == kDrawNothing)
        return;

    if (tab >= 0)
        g_tabButtons.DrawButton(item->hDC, requested, tab, nullptr);
    else
        g_toolButtons.DrawButton(item->hDC, requested, tool, nullptr);
}

int CAlbumScreen::DrawPaletteItem(const DRAWITEMSTRUCT* item, int identifier, int hoverState)
{
    if (!IsInGroup(ButtonGroup::kPalette, identifier))
        return 1;
    // Each window shows the face of its place in the current set.
    g_paletteButtons.DrawButton(item->hDC, PaletteRequest(*item, hoverState), PaletteSticker(identifier), nullptr);
    return 1;
}

int CAlbumScreen::PaletteSticker(int identifier) const
{
    return StickerNumber(IndexInGroup(ButtonGroup::kTabs, m_currentSetTab),
                         IndexInGroup(ButtonGroup::kPalette, identifier));
}

void CAlbumScreen::ReleasePaletteButton(int identifier)
{
    const HWND button = PaletteButtonWindow(identifier);
    // A highlight from the program draws a palette button released; the
    // leave makes its procedure forget the chosen look too, which the next
    // repaint would otherwise draw again beside the next chosen button.
    SetHighlight(button, TRUE);
    ::SendMessageA(button, WM_MOUSELEAVE, 0, 0);
}

void CAlbumScreen::ReleaseToolButton(int identifier)
{
    // Only TRUE is sent, which leaves the button looking released; ToggleToolButton follows it
    // with FALSE to get the chosen look.
    SetHighlight(ToolButtonWindow(identifier), TRUE);
}

void CAlbumScreen::ShowToolButton(int identifier)
{
    // A hint's dialog took the focus and gave it back before the tool was
    // chosen: drawn again now, the button shows that it is.
    m_focusedTool = kNoIdentifier;
    // The null check below matters: InvalidateRect with a null window makes the system redraw all
    // windows, not none.
    const HWND button = ToolButtonWindow(identifier);
    if (button != nullptr)
        ::InvalidateRect(button, nullptr, FALSE);
}

void CAlbumScreen::ShowHint(HWND owner, int& flag, const char* faceName)
{
    ShowHintOnce(flag, owner, faceName);
}

void CAlbumScreen::ShowPageFull(HWND owner)
{
    ShowBitmapDialog(owner, kInfoDialogLayout, OkDialogProc, "NoMoreDialogBkg");
}

void CAlbumScreen::PressButton(HWND mainWindow, int identifier)
{
    // The command follows later, when the timer runs out or when newer input makes the message
    // loop run it early.
    g_keyPress.Press(mainWindow, ToolButtonWindow(identifier), identifier, kKeyPressMs);
}

void CAlbumScreen::ToggleToolButton(HWND mainWindow, int identifier)
{
    // Arming comes before the highlight messages because DrawItem asks g_pageHand for the chosen
    // tool; in the other order the button would be drawn from the old choice.
    SetFocusedTool(kNoIdentifier);
    g_pageHand.ArmTool(mainWindow, identifier);
    // Highlighted and at once let go, the button draws itself as the chosen
    // tool.
    const HWND button = ToolButtonWindow(identifier);
    SetHighlight(button, TRUE);
    SetHighlight(button, FALSE);
}
