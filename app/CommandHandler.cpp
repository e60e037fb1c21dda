#include "app/CommandHandler.h"

#include "app/AlbumScreen.h"
#include "app/MainHandler.h"
#include "app/Messages.h"
#include "app/TitleScreen.h"
#include "audio/SoundEffect.h"
#include "controls/ButtonGroups.h"

namespace {

LRESULT OnStart(HWND mainWindow)
{
    SwitchScreen(&g_albumScreen);
    g_albumScreen.LoadArt(mainWindow);
    // The page window and the album's buttons come on the next pass of the loop.
    ::PostMessageA(mainWindow, MSG_CREATE_PAGE_WINDOW, 0, 0);
    g_titleScreen.DestroyControls();
    g_mainHandler.SetPhase(CMainHandler::kAlbumStarting);
    return 1;
}

LRESULT OnSet(HWND mainWindow, int identifier)
{
    PlaySoundEffect(mainWindow, SoundEffect::Select);
    if (identifier != g_albumScreen.GetCurrentSetTab()) {
        // A highlight from the program draws a tab released.
        ::SendMessageA(SetTabWindow(g_albumScreen.GetCurrentSetTab()), BM_SETSTATE, TRUE, 0);
        g_albumScreen.SetCurrentSetTab(identifier);
        g_albumScreen.ReleasePaletteChoice();
        // Reset, drawn, reset: whatever its highlight was, each button
        // redraws with the new set's face in its released look.
        for (int i = 0; i < CPaletteButtons::kWindowCount; ++i) {
            const HWND button = g_paletteButtons.GetWindow(i);
            ::SendMessageA(button, BM_SETSTATE, TRUE, 0);
            ::SendMessageA(button, BM_SETSTATE, FALSE, 0);
            ::SendMessageA(button, BM_SETSTATE, TRUE, 0);
        }
    }
    // The clicked button must not keep the keys.
    ::SetFocus(mainWindow);
    return 1;
}

}  // namespace

LRESULT HandleCommand(HWND mainWindow, int identifier, int /*notification*/)
{
    if (identifier == IDM_START)
        return OnStart(mainWindow);
    if (identifier >= IDM_SET_1 && identifier <= IDM_SET_8)
        return OnSet(mainWindow, identifier);
    // The other commands are not carried out yet.
    return 0;
}
