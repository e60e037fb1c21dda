#pragma once

#include "app/WindowTemplate.h"

#include <windows.h>

#include <memory>

// The page window: a child of the main window in the album screen's frame,
// into which the page view draws and which hands it the mouse on the page.
// Whatever size it is given, it stands at 90, 90 with the page's size.

// Registers the class and makes the window; the album screen keeps it.
std::unique_ptr<CWindowTemplate> CreatePageWindow(HWND mainWindow);

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
