#pragma once

#include "app/WindowTemplate.h"
#include "view/DisplayMode.h"

// A top-level window made from a template: the class is registered and the
// window created and shown by the constructor.
class CWindow
{
public:
    CWindow(WNDPROC windowProc, const char* className, const char* title, HINSTANCE instance,
            int showCommand, int largeIcon, int smallIcon, int width, int height, DWORD style);
    virtual ~CWindow() = default;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    HWND getHWnd() const { return m_template.hWnd; }

protected:
    CWindowTemplate m_template;
    HINSTANCE m_hInstance;
};

// The program's main window; it holds the display in the program's mode
// from its construction to its destruction. Where the display cannot switch
// to that mode, the album stands in the middle of the screen it has.
class CApplication : public CWindow
{
public:
    CApplication(WNDPROC windowProc, const char* className, const char* title, HINSTANCE instance,
                 int showCommand, int largeIcon, int smallIcon, int width, int height, DWORD style);
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;
    ~CApplication() override;

private:
    CDisplayMode m_displayMode;
};
