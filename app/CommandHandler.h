#pragma once

#include <windows.h>

// Carries out a command from a button or a key and answers what the main
// window returns for its WM_COMMAND. The notification code is not used, but
// for a sticker dragged out of its palette button.
LRESULT HandleCommand(HWND mainWindow, int identifier, int notification);

// Ctrl+Z and Ctrl+Y on the album: one step of the current page's history
// back or forward, with the peel or the stick sound. Undo while a sticker is
// carried only ends the carry; redo then does nothing.
void UndoPageChange(HWND mainWindow);
void RedoPageChange(HWND mainWindow);
