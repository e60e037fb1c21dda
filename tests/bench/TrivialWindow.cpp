// The comparison for the start-up and page-turn benchmarks: the least a
// Win32 program does to show a window and to answer input. It opens one
// borderless 1024 x 768 window, fills it with one colour, changes to the
// other of two colours on each key and each click (on the button's release,
// as a push button acts) and waits for its messages until it is closed.

#include "bench/BenchWindow.h"

#include <windows.h>

namespace {

// The start-up benchmark looks for this colour on the screen.
const COLORREF kFill = RGB(12, 200, 34);
const COLORREF kOtherFill = RGB(200, 34, 12);
COLORREF g_fill = kFill;

void ChangeFill(HWND hWnd)
{
    g_fill = g_fill == kFill ? kOtherFill : kFill;
    ::InvalidateRect(hWnd, nullptr, FALSE);
}

LRESULT CALLBACK TrivialProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintWithColour(hWnd, g_fill);
        return 0;
    case WM_KEYDOWN:
    case WM_LBUTTONUP:
        ChangeFill(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    const HWND window = CreateBenchWindow(instance, TrivialProc, "TrivialWindow", "Trivial Window");
    if (window == nullptr)
        return 1;
    ::ShowWindow(window, show);
    ::UpdateWindow(window);
    return RunBenchMessages();
}
