#include "app/MainHandler.h"

#include "app/MessageLoop.h"
#include "app/Messages.h"
#include "files/File.h"
#include "support/CheckFile.h"
#include "support/FileManager.h"
#include "support/Initialization.h"
#include "support/Log.h"

#include <cstdio>
#include <string>

CMainHandler g_mainHandler;

namespace {

// What the main window shows until the screens paint it: a warm sunny
// yellow, the colour the title screen's backdrop starts from.
const COLORREF kPlainFill = RGB(255, 214, 92);

const char kSaveFolder[] = "save2";
const char kMissingFileText[] = "A file (%s) needed for Plakora is missing.";

std::string MissingFileText(const std::string& path)
{
    std::string text(sizeof kMissingFileText + path.size(), '\0');
    const int length = std::snprintf(&text[0], text.size(), kMissingFileText, path.c_str());
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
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
    case WM_ERASEBKGND:
        // Every pixel is painted in WM_PAINT; erasing first would flicker.
        return 1;
    case WM_ACTIVATEAPP:
        g_mainHandler.OnActivateApp(hWnd, wParam);
        return 0;
    case WM_SETCURSOR:
        g_mainHandler.OnSetCursor(hWnd);
        return 0;
    case MSG_CREATE_PAGE_WINDOW:
        g_mainHandler.OnCreatePageWindow(hWnd);
        return 0;
    case MSG_CREATE_CONTROLS:
        g_mainHandler.OnCreateControls(hWnd);
        return 0;
    default:
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

LRESULT CMainHandler::OnCreate(HWND hWnd, const CREATESTRUCTA* /*create*/)
{
    WriteLog("WM_Create");

    // Every data and save file name is relative to the folder we start in.
    CFileManager::SetProgramFolder();

    CFileManager::CheckForAndCreateDirectory(kSaveFolder);

    WriteLog("WM_Create %s", "");
    const std::string programFolder = CFile::MakePath("");
    WriteLog("WM_Create %s", programFolder.c_str());

    // A missing data file stops the program here, with a box naming it,
    // rather than leaving a page half drawn later.
    WriteLog("CCheckFile CheckMissingFiles.");
    const CCheckFile check(programFolder);
    if (check.IsMissing()) {
        ::MessageBoxA(hWnd, MissingFileText(check.GetMissingPath()).c_str(), "Error", MB_ICONWARNING);
        return -1;
    }

    // Reads the hint flags; the object itself is not needed afterwards.
    { CInitialization options(programFolder); }

    // Then: the title screen is made current and the album's button faces
    // are read.

    // The start button is created once the window exists and the loop runs.
    ::PostMessageA(hWnd, MSG_CREATE_CONTROLS, 0, 0);

    // Then: the cursors are loaded and the cursor state reset.

    WriteLog("WM_Create END");
    return 0;
}

void CMainHandler::OnDestroy(HWND /*hWnd*/)
{
    ::PostQuitMessage(0);
}

void CMainHandler::OnPaint(HWND hWnd)
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(hWnd, &paint);
    RECT client;
    ::GetClientRect(hWnd, &client);
    HBRUSH brush = ::CreateSolidBrush(kPlainFill);
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
    ::EndPaint(hWnd, &paint);

    if (m_phase == kAlbumStarting)
        m_phase = kAlbumRunning;
    ::SetFocus(hWnd);
}

void CMainHandler::OnClose(HWND hWnd)
{
    // The ending screen, saving the page and stopping the music come first.
    ::DestroyWindow(hWnd);
}

void CMainHandler::OnActivateApp(HWND /*hWnd*/, WPARAM active)
{
    g_appActive = static_cast<int>(active);
    WriteLog("WM_Activateapp: wParam = %i", static_cast<int>(active));
}

void CMainHandler::OnSetCursor(HWND /*hWnd*/)
{
    // Over the main window the arrow always shows, whatever tool is chosen.
    ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // IDC_ARROW
}

void CMainHandler::OnCreateControls(HWND /*hWnd*/)
{
    // The current screen creates its buttons here.
}

void CMainHandler::OnCreatePageWindow(HWND hWnd)
{
    // The page window is created here, then the current screen's controls.
    OnCreateControls(hWnd);
}
