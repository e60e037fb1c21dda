#pragma once

#include <windows.h>

// Everything needed to register a window class and create one window of it.
// Every user fills the defaults first, then sets what it needs.
struct CWindowTemplate
{
    struct CreateParams
    {
        DWORD exStyle;
        const char* className;
        const char* windowName;
        DWORD style;
        int x;
        int y;
        int width;
        int height;
        HWND parent;
        HMENU menu;
        HINSTANCE instance;
        void* createData;
    };

    WNDCLASSEXA windowClass;
    CreateParams create;
    HWND hWnd;

    CWindowTemplate();

    // The class names passed here must outlive the template.
    void SetClassDefaults(WNDPROC windowProc, const char* className, HINSTANCE instance);
    void SetCreateDefaults(const char* className, HWND parent, HINSTANCE instance);

    ATOM Register();
    HWND Create(const char* windowName);
};
