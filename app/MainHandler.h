#pragma once

#include <windows.h>

// Receives every message of the main window.
class CMainHandler
{
public:
    LRESULT OnCreate(HWND hWnd, const CREATESTRUCTA* create);
    void OnDestroy(HWND hWnd);
    void OnPaint(HWND hWnd);
    void OnClose(HWND hWnd);
    // WM_QUERYENDSESSION (asking) and WM_ENDSESSION for a session that ends.
    void OnEndSession(BOOL asking);
    void OnActivateApp(HWND hWnd, WPARAM active);
    void OnSetCursor(HWND hWnd);
    void OnDrawItem(HWND hWnd, int identifier, const DRAWITEMSTRUCT* item);
    // The key and WM_KEYDOWN's flags (the repeat count, whether it was down).
    void OnKeyDown(HWND hWnd, WPARAM key, LPARAM flags);
    LRESULT OnCommand(HWND hWnd, WPARAM wParam);
    void OnMouseMove(HWND hWnd);
    void OnLButtonDown(HWND hWnd);
    void OnLButtonUp(HWND hWnd);
    // The current screen's controls; the album screen's page window first.
    void OnCreateControls(HWND hWnd);
};

extern CMainHandler g_mainHandler;

LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
