#pragma once

#include <windows.h>

// What the benchmarks' comparison windows share: one borderless window over
// the whole 1024 x 768 screen, of a class of its own, and the plainest
// message loop.

// The window, not yet shown; none when the class or the window cannot be
// made.
inline HWND CreateBenchWindow(HINSTANCE instance, WNDPROC procedure, const char* className, const char* title)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    if (!::RegisterClassA(&windowClass))
        return nullptr;
    return ::CreateWindowExA(0, className, title, WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, instance, nullptr);
}

// Answers WM_PAINT with one colour.
inline void PaintWithColour(HWND window, COLORREF colour)
{
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(window, &paint);
    const HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &paint.rcPaint, brush);
    ::DeleteObject(brush);
    ::EndPaint(window, &paint);
}

// Until the quit message; its code.
inline int RunBenchMessages()
{
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
