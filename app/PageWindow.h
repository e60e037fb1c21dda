#pragma once

#include "app/WindowTemplate.h"

#include <windows.h>

#include <memory>

// The page window: a child of the main window in the album screen's frame,
// into which the page view draws and which hands it the mouse on the page.
// Whatever size it is given, it stands at 90, 90 with the page's size.

// None until the album screen is started.
extern std::unique_ptr<CWindowTemplate> g_pPageWindow;

// The page window, or none.
HWND PageWindowHandle();

void CreatePageWindow(HWND mainWindow);
// Frees the object only: the window goes with its parent.
void FreePageWindow();

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
