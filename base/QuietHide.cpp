#include "base/QuietHide.h"

void HideQuietly(HWND window)
{
    RECT place = {};
    if (!::GetWindowRect(window, &place))
        return;
    ::SetWindowLongA(window, GWL_STYLE, ::GetWindowLongA(window, GWL_STYLE) & ~WS_VISIBLE);
    // Windows repaints what a hide uncovers, not what a style change does.
    // A dialog stands over its owner, which is asked for that part of its
    // picture again, its children included; under a window of its own
    // (the main window) are the desktop's other windows.
    HWND under = ::GetWindow(window, GW_OWNER);
    if (under == nullptr)
        under = ::GetDesktopWindow();
    ::MapWindowPoints(nullptr, under, reinterpret_cast<POINT*>(&place), 2);
    ::RedrawWindow(under, &place, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
