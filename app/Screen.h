#pragma once

#include <windows.h>

// What the main window shows: first the title screen, then, for the rest of
// the run, the album screen. The main window asks the current screen to
// paint, to make its buttons and to draw them.
class CScreen
{
public:
    CScreen() = default;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    virtual ~CScreen();
    virtual void LoadArt(HWND mainWindow) = 0;
    virtual void Paint(HDC dc) = 0;
    virtual void CreateControls(HWND mainWindow) = 0;
    virtual void DrawItem(const DRAWITEMSTRUCT* item, int identifier) = 0;
};

// None until the main window is created.
extern CScreen* g_pCurrentScreen;

void SwitchScreen(CScreen* screen);
