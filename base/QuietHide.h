#pragma once

#include <windows.h>

// Takes a top-level window off the screen without the system's hide, just
// before it is destroyed (a dialog by its modal loop, the main window by
// the close). Under Wine with no window manager, hiding a window that was
// ever active waits two seconds for a window manager's answer that never
// comes: the thread is held, and the window's picture stays on the screen
// taking the clicks meant for what is under it. A window that is no longer
// visible by its style is destroyed without a hide, and its picture goes at
// once. Whatever stood under it is painted again.
void HideQuietly(HWND window);
