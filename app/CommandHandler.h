#pragma once

#include <windows.h>

// Carries out a command from a button or a key and answers what the main
// window returns for its WM_COMMAND. The notification code is not used.
LRESULT HandleCommand(HWND mainWindow, int identifier, int notification);
