#include "app/MessageLoop.h"

#include "app/AlbumScreen.h"
#include "app/AutoSave.h"
#include "app/PageObjects.h"
#include "app/ShellState.h"
#include "controls/ButtonGroups.h"
#include "controls/KeyPress.h"
#include "base/CrashReport.h"

#include <windows.h>
#include <mmsystem.h>

#include <stdexcept>

namespace {

const DWORD kIdleStepMs = 10;

// Calls itself until the stack runs out. The volatile block on each frame
// keeps the compiler from turning the recursion into a loop.
__attribute__((noinline)) int OverflowTheStack(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    // Always true, though the compiler cannot know it: the recursion it
    // would warn about is the fault asked for.
    if (frame[0] != 0 || depth != 0)
        return OverflowTheStack(depth + 1) + frame[0];
    return 0;
}

// The test switch's failure comes here in the loop, outside every window
// procedure: on 64-bit Windows an exception in a window procedure that the
// kernel called back can be swallowed on its way out, and this one must
// reach the crash report as a real failure would.
void MakeRequestedTestFault()
{
    switch (TakeRequestedTestFault()) {
    case kTestAccessViolation: {
        // Both volatile: read from a volatile the null is unknown to the
        // compiler, which would put a trap instruction in place of the write,
        // and a volatile write is never dropped as a write to no object.
        volatile int* volatile nowhere = nullptr;
        // cppcheck-suppress nullPointer ; the write through null is the fault asked for
        *nowhere = 1;  // NOLINT(clang-analyzer-core.NullDereference): the fault the test switch asks for
        break;
    }
    case kTestUncaughtException:
        throw std::runtime_error("the test switch's exception");
    case kTestStackOverflow:
        OverflowTheStack(1);
        break;
    case kNoTestFault:
        break;
    }
}

}  // namespace

int RunMessageLoop()
{
    MSG msg;
    // The page is flushed at most once a step; between steps the loop waits
    // for input, so a message is handled the moment it comes.
    DWORD lastFlush = ::timeGetTime() - kIdleStepMs;
    for (;;) {
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Input that came during a key's look finds the key's command
            // done, so everything takes effect in the order it was pressed.
            // The input is then peeked again: what the commands posted (the
            // quit's close) comes before it.
            if (g_keyPress.IsPressing() && CKeyPress::IsOvertakingInput(msg.message) && g_keyPress.RunWaiting())
                continue;
            if (::GetMessageA(&msg, nullptr, 0, 0) == 0)
                break;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            MakeRequestedTestFault();
        } else if (ReadWaitingFaces()) {
            // Button faces that no screen has shown yet, read while nothing
            // else waits.
        } else {
            // Only a message changes the page, so with nothing left to draw
            // or save the loop sleeps until one comes.
            const DWORD now = ::timeGetTime();
            DWORD wait = INFINITE;
            const HWND pageWindow = g_albumScreen.GetPageWindow();
            if (g_shellState.appActive && g_shellState.phase == kAlbumRunning && pageWindow != nullptr &&
                !g_pageView.GetDirtyList().empty()) {
                const DWORD sinceFlush = now - lastFlush;
                if (sinceFlush >= kIdleStepMs) {
                    g_pageView.FlushDirty(pageWindow);
                    lastFlush = ::timeGetTime();
                    continue;
                }
                wait = kIdleStepMs - sinceFlush;
            }
            // The page is saved a little after each change, drawn first.
            if (RunDueSave(now))
                continue;
            // With nothing left to draw, the pictures of the pages not shown
            // are read, a step at a time, before the loop sleeps.
            if (wait == INFINITE && g_shellState.phase == kAlbumRunning && g_pageDocument.ReadAheadStep())
                continue;
            const DWORD saveWait = DueSaveWaitMs(now);
            if (saveWait < wait)
                wait = saveWait;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
        }
    }
    return static_cast<int>(msg.wParam);
}
