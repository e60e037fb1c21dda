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
    virtual void DestroyControls() = 0;
    virtual void DrawItem(const DRAWITEMSTRUCT* item, int identifier) = 0;
    // Answers 1 when the screen has palette buttons to draw.
    virtual int DrawPaletteItem(const DRAWITEMSTRUCT* item, int identifier, int hoverState) = 0;
    virtual void ReleasePaletteChoice() = 0;
};

// Both none until the main window is created.
extern CScreen* g_pCurrentScreen;
// Set on each switch; nothing reads it.
extern CScreen* g_pPreviousScreen;

// The current screen becomes the previous one, and `screen` the current.
void SwitchScreen(CScreen* screen);
