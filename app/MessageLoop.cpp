#include "app/MessageLoop.h"

#include "app/MainHandler.h"
#include "app/PageObjects.h"
#include "app/PageWindow.h"

#include <windows.h>

int g_appActive = 1;

namespace {

const DWORD kIdleStepMs = 10;

}  // namespace

int RunMessageLoop()
{
    MSG msg;
    for (;;) {
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (::GetMessageA(&msg, nullptr, 0, 0) == 0)
                break;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        } else if (g_appActive) {
            const HWND pageWindow = PageWindowHandle();
            if (g_mainHandler.Phase() == CMainHandler::kAlbumRunning && pageWindow != nullptr)
                g_pageView.FlushDirty(pageWindow);
            ::Sleep(kIdleStepMs);
        } else {
            ::WaitMessage();
        }
    }
    return static_cast<int>(msg.wParam);
}
