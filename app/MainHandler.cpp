#include "app/MainHandler.h"

#include "app/AlbumScreen.h"
#include "app/Backdrop.h"
#include "app/CommandHandler.h"
#include "app/KeyCommands.h"
#include "app/PageObjects.h"
#include "audio/MidiManager.h"
#include "controls/BitmapDialog.h"
#include "app/Messages.h"
#include "app/ShellState.h"
#include "app/SingleInstance.h"
#include "app/TitleScreen.h"
#include "app/TouchInput.h"
#include "controls/CommandIds.h"
#include "controls/CursorSet.h"
#include "controls/KeyPress.h"
#include "files/File.h"
#include "pages/Furniture.h"
#include "support/CheckFile.h"
#include "base/FileManager.h"
#include "base/Guard.h"
#include "base/ModalScope.h"
#include "base/QuietHide.h"
#include "support/Initialization.h"
#include "base/Log.h"

#include <tpcshrd.h>

#include <cstdio>
#include <string>

CMainHandler g_mainHandler;

namespace {

const char kMissingFileText[] = "A file (%s) needed for Plakora is missing.";

std::string MissingFileText(const std::string& path)
{
    std::string text(sizeof kMissingFileText + path.size(), '\0');
    const int length = std::snprintf(&text[0], text.size(), kMissingFileText, path.c_str());
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

}  // namespace

static LRESULT MainWindowMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return g_mainHandler.OnCreate(hWnd, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_DESTROY:
        g_mainHandler.OnDestroy(hWnd);
        return 0;
    case WM_PAINT:
        g_mainHandler.OnPaint(hWnd);
        return 0;
    case WM_CLOSE:
        g_mainHandler.OnClose(hWnd);
        return 0;
    case WM_QUERYENDSESSION:
        g_mainHandler.OnEndSession(TRUE);
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            g_mainHandler.OnEndSession(FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Every pixel is painted in WM_PAINT; erasing first would flicker.
        return 1;
    case WM_TABLET_QUERYSYSTEMGESTURESTATUS:
        return static_cast<LRESULT>(TabletGesturesOff());
    case WM_ACTIVATEAPP:
        g_mainHandler.OnActivateApp(hWnd, wParam);
        return 0;
    // The album centred on a bigger screen keeps its place and its backdrop.
    case WM_WINDOWPOSCHANGING:
        g_backdrop.KeepAlbumPlace(hWnd, *reinterpret_cast<WINDOWPOS*>(lParam));
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
        g_backdrop.Follow(hWnd);
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    case WM_DISPLAYCHANGE:
        g_backdrop.OnDisplayChange(hWnd);
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    case WM_CANCELMODE:
        // The system takes the mouse (a switch away, a box of another
        // program): a carry ends here, before anything else sees the mouse.
        g_pageHand.EndCarry(CPageHand::kInterrupted);
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    case WM_SETCURSOR:
        g_mainHandler.OnSetCursor(hWnd);
        return 0;
    case WM_DRAWITEM:
        g_mainHandler.OnDrawItem(hWnd, static_cast<int>(wParam), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_KEYDOWN:
        g_mainHandler.OnKeyDown(hWnd, wParam, lParam);
        return 0;
    case WM_CHAR:
        return 0;
    case WM_COMMAND:
        return g_mainHandler.OnCommand(hWnd, wParam);
    case WM_TIMER:
        // A key's pressed look has run its time.
        if (g_keyPress.OnTimer(hWnd, wParam))
            return 0;
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
        g_mainHandler.OnMouseMove(hWnd);
        return 0;
    case WM_LBUTTONDOWN:
        g_mainHandler.OnLButtonDown(hWnd);
        return 0;
    case WM_LBUTTONUP:
        g_mainHandler.OnLButtonUp(hWnd);
        return 0;
    // The album screen's controls begin with its page window, so both come
    // to the current screen's CreateControls.
    case MSG_CREATE_PAGE_WINDOW:
    case MSG_CREATE_CONTROLS:
        g_mainHandler.OnCreateControls(hWnd);
        return 0;
    default:
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedWindowCall("MainWindowProc", message, [=] { return MainWindowMessage(hWnd, message, wParam, lParam); });
}

LRESULT CMainHandler::OnCreate(HWND hWnd, const CREATESTRUCTA* create)
{
    WriteLog("WM_Create");

    // Every data file name is relative to the folder we start in; the album
    // was kept there too, unless it cannot be written (see WinMain).
    CFileManager::SetProgramFolder();

    // Beside the program the name stays relative, as it always was.
    if (g_albumFolder.empty() || g_albumFolder == g_programFolder)
        CFileManager::CheckForAndCreateDirectory(kSaveFolderName);
    else
        CFileManager::CheckForAndCreateDirectory((g_albumFolder + "\\" + kSaveFolderName).c_str());

    WriteLog("WM_Create %s", "");
    const std::string programFolder = CFile::MakePath("");
    WriteLog("WM_Create %s", programFolder.c_str());

    // A missing data file stops the program here, with a box naming it,
    // rather than leaving a page half drawn later.
    // Begun in WinMain; here it only waits for what is left of it.
    WriteLog("CCheckFile CheckMissingFiles.");
    const CCheckFile& check = g_startUpCheck.Wait(programFolder);
    if (check.IsMissing()) {
        const CModalScope box;
        ::MessageBoxA(hWnd, MissingFileText(check.GetMissingPath()).c_str(), "Error", MB_ICONWARNING);
        return -1;
    }

    // Reads the hint flags; the object itself is not needed afterwards.
    { CInitialization options(CFile::MakeAlbumPath("")); }

    SwitchScreen(&g_titleScreen);
    g_titleScreen.LoadArt(hWnd);
    // Every face of the album's buttons is read now, once; the start
    // button's face is read when the title screen makes its button.
    g_albumScreen.LoadButtonFaces(hWnd);

    // The start button is created once the window exists and the loop runs.
    ::PostMessageA(hWnd, MSG_CREATE_CONTROLS, 0, 0);

    TurnOffTabletGestures(hWnd);
    g_cursorSet.LoadCursors(create->hInstance);
    g_cursorSet.SetCursorState(CCursorSet::kArrow);

    WriteLog("WM_Create END");
    return 0;
}

void CMainHandler::OnDestroy(HWND hWnd)
{
    ForgetTabletGestures(hWnd);
    g_backdrop.Remove();
    ::PostQuitMessage(0);
}

void CMainHandler::OnPaint(HWND hWnd)
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(hWnd, &paint);
    if (g_pCurrentScreen != nullptr)
        g_pCurrentScreen->Paint(dc);
    ::EndPaint(hWnd, &paint);

    if (g_shellState.phase == kAlbumStarting)
        g_shellState.phase = kAlbumRunning;
    ::SetFocus(hWnd);
}

void CMainHandler::OnClose(HWND hWnd)
{
    // A close from outside (the taskbar, End task) while a dialog is up
    // waits for it: run here it would destroy the page window under the
    // command that opened the dialog, which finishes before the close.
    if (CModalScope::IsRunning()) {
        WriteLog("WM_CLOSE waits for the dialog");
        CModalScope::PostWhenEnded(hWnd, WM_CLOSE);
        return;
    }
    // A key whose look has not ended was meant for an album that is going:
    // its command must not come over the ending screen.
    g_keyPress.Forget();
    // The goodbye comes before anything is saved; the page is then saved
    // whatever screen the program is on, with what was in hand stuck or gone.
    g_pageHand.EndCarry(CPageHand::kInterrupted);
    // Saved before the goodbye too: the ending screen may be left up.
    g_pageDocument.SavePage();
    ShowBitmapDialog(hWnd, kEndingDialogLayout, QuitDialogProc, "EndingScrnDialogBkg");
    // A copy started from here on waits for this one's end, then opens.
    g_singleInstance.BeginEnding();
    g_pageDocument.SwitchPage(CAnimDoc::kSame);
    g_pageDocument.RescueWaitingPages();
    MidiManager.CloseMIDI();
    g_albumScreen.FreePageWindow();
    // Gone from the screen at once, not two seconds later under Wine.
    HideQuietly(hWnd);
    ::DestroyWindow(hWnd);
}

void CMainHandler::OnEndSession(BOOL asking)
{
    // Windows may end the process as soon as the session's end is answered:
    // what the child made is saved now, without the ending screen, and the
    // question is answered yes. The end itself stops the music as well.
    WriteLog(asking ? "WM_QUERYENDSESSION" : "WM_ENDSESSION");
    g_pageHand.EndCarry(CPageHand::kInterrupted);
    // Saved only: the page on the screen stays as it is, in case the end
    // of the session is called off.
    g_pageDocument.SavePage();
    g_pageDocument.RescueWaitingPages();
    CInitialization().SaveOptions();
    if (!asking)
        MidiManager.CloseMIDI();
}

void CMainHandler::OnActivateApp(HWND hWnd, WPARAM active)
{
    g_shellState.appActive = static_cast<int>(active);
    WriteLog("WM_Activateapp: wParam = %i", static_cast<int>(active));
    // Switched away: the carry must not keep the hidden, held cursor over
    // the whole desktop.
    if (!active)
        g_pageHand.EndCarry(CPageHand::kInterrupted);
    MidiManager.ActivateApp(static_cast<int>(active), hWnd);
}

void CMainHandler::OnSetCursor(HWND /*hWnd*/)
{
    // Over the main window the arrow always shows, whatever tool is chosen.
    ::SetCursor(g_cursorSet.GetCursor(CCursorSet::kArrow));
}

void CMainHandler::OnDrawItem(HWND /*hWnd*/, int identifier, const DRAWITEMSTRUCT* item)
{
    if (!IsInGroup(ButtonGroup::kPalette, identifier)) {
        if (g_pCurrentScreen != nullptr)
            g_pCurrentScreen->DrawItem(item, identifier);
        return;
    }
    // The palette buttons draw themselves: their procedure knows the hover
    // state.
    ::SendMessageA(item->hwndItem, WM_DRAWITEM, static_cast<WPARAM>(identifier), reinterpret_cast<LPARAM>(item));
}

void CMainHandler::OnKeyDown(HWND hWnd, WPARAM key, LPARAM flags)
{
    RunKey(hWnd, key, flags);
}

LRESULT CMainHandler::OnCommand(HWND hWnd, WPARAM wParam)
{
    return HandleCommand(hWnd, LOWORD(wParam), HIWORD(wParam));
}

void CMainHandler::OnMouseMove(HWND hWnd)
{
    if (::GetFocus() != hWnd)
        ::SetFocus(hWnd);
}

void CMainHandler::OnLButtonDown(HWND hWnd)
{
    // A click on the frame ends a chosen tool.
    WriteLog("WM_LButtonDown");
    g_pageHand.PutToolAway();
    ::SetCapture(hWnd);
}

void CMainHandler::OnLButtonUp(HWND /*hWnd*/)
{
    WriteLog("WM_LBUTTONUP Main window");
    ::ReleaseCapture();
}

void CMainHandler::OnCreateControls(HWND hWnd)
{
    if (g_pCurrentScreen != nullptr)
        g_pCurrentScreen->CreateControls(hWnd);
}

