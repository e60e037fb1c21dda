#include "app/CommandHandler.h"

#include "app/AlbumScreen.h"
#include "app/ButtonSound.h"
#include "app/Messages.h"
#include "app/PageObjects.h"
#include "app/PagePicture.h"
#include "app/ShellState.h"
#include "app/TitleScreen.h"
#include "app/Tools.h"
#include "audio/SoundEffect.h"
#include "controls/BitmapDialog.h"
#include "controls/ButtonGroups.h"
#include "controls/SubClass.h"
#include "graphics/GdiGuards.h"
#include "pages/Catalogue.h"
#include "base/CrashReport.h"
#include "base/Log.h"
#include "view/Printer.h"

namespace {

// Every command but start and quit gives the keys back to the main window,
// so the button just clicked does not keep them.
LRESULT Done(HWND mainWindow)
{
    ::SetFocus(mainWindow);
    return 1;
}

LRESULT OnStart(HWND mainWindow)
{
    SwitchScreen(&g_albumScreen);
    g_albumScreen.LoadArt(mainWindow);
    // The page window and the album's buttons come on the next pass of the loop.
    ::PostMessageA(mainWindow, MSG_CREATE_PAGE_WINDOW, 0, 0);
    g_titleScreen.DestroyControls();
    g_shellState.phase = kAlbumStarting;
    return 1;
}

LRESULT OnSet(HWND mainWindow, int identifier)
{
    PlayButtonSound(mainWindow, FindFurniture(identifier)->sound);
    if (identifier != g_albumScreen.GetCurrentSetTab()) {
        // A highlight from the program draws a tab released.
        ::SendMessageA(SetTabWindow(g_albumScreen.GetCurrentSetTab()), BM_SETSTATE, TRUE, 0);
        g_albumScreen.SetCurrentSetTab(identifier);
        g_pageHand.ReleasePaletteChoice();
        // Reset, drawn, reset: whatever its highlight was, each button
        // redraws with the new set's face in its released look.
        for (int i = 0; i < CPaletteButtons::kWindowCount; ++i) {
            const HWND button = g_paletteButtons.GetWindow(i);
            ::SendMessageA(button, BM_SETSTATE, TRUE, 0);
            ::SendMessageA(button, BM_SETSTATE, FALSE, 0);
            ::SendMessageA(button, BM_SETSTATE, TRUE, 0);
        }
    }
    return Done(mainWindow);
}

LRESULT OnPrint(HWND mainWindow)
{
    WriteLog("IDM_PRINT  %i", IDM_PRINT);
    // What is in hand is stuck or gone before the page is saved.
    g_pageHand.EndCarry(CPageHand::kInterrupted);
    g_pageDocument.SwitchPage(CAnimDoc::kSame);
    {
        // The whole job, the choice of printer included, runs here.
        const CPrinter job(mainWindow, "Plakora: Printing", g_pageView);
        // No printer: a sound says so, where the system would show words.
        if (job.FoundNoPrinter())
            PlaySoundEffect(mainWindow, SoundEffect::Cant);
        ::SetFocus(mainWindow);
        WriteLog("IDM_PRINT end");
    }
    return 1;
}

LRESULT OnClear(HWND mainWindow)
{
    g_pageHand.ClearPage(mainWindow);
    g_pageDocument.SwitchPage(CAnimDoc::kSame);
    return Done(mainWindow);
}

LRESULT OnTool(HWND mainWindow, int identifier)
{
    g_albumScreen.SetFocusedTool(kNoIdentifier);
    g_pageHand.ArmTool(mainWindow, identifier);
    return Done(mainWindow);
}

LRESULT OnInfo(HWND mainWindow)
{
    WriteLog("IDM_INFO");
    g_pageHand.EndCarry(CPageHand::kInterrupted);
    g_pageDocument.SwitchPage(CAnimDoc::kSame);
    ShowBitmapDialog(mainWindow, kInfoDialogLayout, OkDialogProc, "AboutDialogBkg");
    return Done(mainWindow);
}

LRESULT OnTurnPage(HWND mainWindow, int identifier)
{
    g_pageHand.EndCarry(CPageHand::kInterrupted);
    g_pageDocument.SwitchPage(identifier == IDM_PREV_PAGE ? CAnimDoc::kPrevious : CAnimDoc::kNext);
    {
        CWindowDC dc(mainWindow);
        g_albumScreen.DrawPageLabel(dc.Get());
    }
    return Done(mainWindow);
}

// A sticker taken from the palette: by a click it is carried until a click
// sticks it; dragged out of its button it is stuck where the button is let go.
LRESULT OnPalette(HWND mainWindow, int identifier, bool dragged)
{
    if (dragged) {
        // The button holds the mouse until the page window takes it; a
        // notice must have it now.
        ::ReleaseCapture();
    }
    const int number = g_albumScreen.PaletteSticker(identifier);
    g_pageHand.TakeFromPalette(g_albumScreen.GetPageWindow(), identifier, StickerImageName(number), number, dragged);
    return Done(mainWindow);
}

}  // namespace

void UndoPageChange(HWND mainWindow)
{
    if (g_pageHand.IsCarrying()) {
        // Only the carry is undone: it ends as every carry does, and when
        // that made a step, the step is taken back (a new sticker goes, a
        // peeled one returns to where it was) and can be redone.
        if (g_pageHand.EndCarry(CPageHand::kInterrupted) == CPageHand::kStuck && g_pageDocument.Undo())
            PlaySoundEffect(mainWindow, SoundEffect::Peel);
        return;
    }
    if (g_pageDocument.Undo())
        PlaySoundEffect(mainWindow, SoundEffect::Peel);
}

void RedoPageChange(HWND mainWindow)
{
    // The carried sticker's sprite would not outlive the redo.
    if (g_pageHand.IsCarrying())
        return;
    switch (g_pageDocument.Redo(CPageHand::kPageSpriteLimit)) {
    case CAnimDoc::kRedone:
        PlaySoundEffect(mainWindow, SoundEffect::Stick);
        break;
    case CAnimDoc::kRedoRefused:
        g_albumScreen.ShowPageFull(mainWindow);
        ::SetFocus(mainWindow);
        break;
    case CAnimDoc::kNothingToRedo:
        break;
    }
}

LRESULT HandleCommand(HWND mainWindow, int identifier, int notification)
{
    if (identifier == IDM_START)
        return OnStart(mainWindow);
    if (IsInGroup(ButtonGroup::kTabs, identifier))
        return OnSet(mainWindow, identifier);
    if (IsInGroup(ButtonGroup::kPalette, identifier))
        return OnPalette(mainWindow, identifier, notification == kPaletteDragOut);
    if (ToolOfCommand(identifier) != nullptr)
        return OnTool(mainWindow, identifier);
    switch (identifier) {
    case IDM_QUIT:
        ::PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        return 0;
    case IDM_PRINT:
        return OnPrint(mainWindow);
    case IDM_CLEAR:
        return OnClear(mainWindow);
    case IDM_INFO:
        return OnInfo(mainWindow);
    case IDM_PREV_PAGE:
    case IDM_NEXT_PAGE:
        return OnTurnPage(mainWindow, identifier);
    // Our own keys'.
    case IDM_UNDO:
        UndoPageChange(mainWindow);
        return 0;
    case IDM_REDO:
        RedoPageChange(mainWindow);
        return 0;
    case IDM_KEEP_PICTURE:
        KeepPagePicture(mainWindow);
        return 0;
    case IDM_PUT_TOOL_AWAY:
        g_pageHand.PutToolAway();
        return 0;
    case IDM_TEST_FAULT:
        // Nothing unless the tests' switch is on.
        RequestTestFault();
        return 0;
    default:
        return 0;
    }
}
