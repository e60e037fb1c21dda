#pragma once

#include <windows.h>

// Marks the time a modal dialog or box of ours runs its own message loop.
// The main window's messages are still dispatched inside that loop, so what
// must not run there (a close, which would destroy the windows under the
// command that opened the dialog) asks here whether one is running and
// leaves a message to be posted once the last has ended. Whether the owner
// is enabled tells nothing: a second launch of the program enables it again
// while the dialog is still up, and the dialog's end then changes nothing
// the owner would be told of. Main thread only.
class CModalScope
{
public:
    CModalScope();
    // For a dialog of that owner: a minimised owner (closed from the
    // taskbar, say) is brought back first, so the dialog that disables it
    // is on the screen to be answered, not over an icon off it.
    explicit CModalScope(HWND owner);
    ~CModalScope();
    CModalScope(const CModalScope&) = delete;
    CModalScope& operator=(const CModalScope&) = delete;

    static bool IsRunning();
    // Posts the message, without parameters, to the window once no scope is
    // running any more: at once when none is. One message waits at a time;
    // a later one takes its place.
    static void PostWhenEnded(HWND window, UINT message);
    // Called whenever a scope starts with none running, before the dialog
    // shows: what must go on while one is up (the saves) starts from here.
    static void SetOnFirstStart(void (*start)());
};
