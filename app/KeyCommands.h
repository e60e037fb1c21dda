#pragma once

#include <windows.h>

// The album's keys, read from its table of buttons and keys like an
// accelerator table: a key presses its button (the button shows its look,
// then its command runs), arms its tool at once, starts the album from the
// title screen, or runs one of our own commands (undo, redo, a picture of
// the page, Escape). `flags` are WM_KEYDOWN's (the repeat bit: a key held
// down).
void RunKey(HWND mainWindow, WPARAM key, LPARAM flags);
