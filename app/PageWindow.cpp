#include "app/PageWindow.h"

#include "app/PageObjects.h"
#include "app/TouchInput.h"
#include "controls/CursorSet.h"
#include "pages/Layout.h"
#include "base/Guard.h"

#include <windowsx.h>
#include <tpcshrd.h>

namespace {

const char kPageWindowClass[] = "ChildWindowTemplateClass";
const RECT kPagePlace = {kPageLeft, kPageTop, kPageLeft + kPageWidth, kPageTop + kPageHeight};
// IDC_HELP, the arrow with a question mark. It never shows: the window
// sets the cursor itself on every WM_SETCURSOR.
const WORD kHelpCursor = 32651;

// Mouse positions are signed: a carried sticker may be dragged past the
// page's edges while the mouse is held.
int SignedX(LPARAM lParam) { return GET_X_LPARAM(lParam); }
int SignedY(LPARAM lParam) { return GET_Y_LPARAM(lParam); }

void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    ::BeginPaint(window, &paint);
    g_pageView.Repaint(window);
    ::EndPaint(window, &paint);
}

void OnSize(HWND window)
{
    ::MoveWindow(window, kPagePlace.left, kPagePlace.top, kPagePlace.right - kPagePlace.left,
                 kPagePlace.bottom - kPagePlace.top, TRUE);
}

void OnMouseMove(HWND window, WPARAM keys, LPARAM lParam)
{
    // The keys keep working while the mouse is over the page.
    if (::GetFocus() != window)
        ::SetFocus(::GetParent(window));
    g_pageHand.OnMouseMove(window, keys, SignedX(lParam), SignedY(lParam));
}

}  // namespace

std::unique_ptr<CWindowTemplate> CreatePageWindow(HWND mainWindow)
{
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(::GetWindowLongA(mainWindow, GWL_HINSTANCE));
    auto page = std::make_unique<CWindowTemplate>();
    page->SetClassDefaults(PageWindowProc, kPageWindowClass, instance);
    page->SetCreateDefaults(kPageWindowClass, mainWindow, instance);

    page->windowClass.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(kHelpCursor));
    page->Register();

    page->create.style = WS_CHILD | WS_VISIBLE;
    page->create.x = 0;
    page->create.y = 0;
    page->create.width = 0;
    page->create.height = 0;
    // The WM_SIZE of the creation moves it to its place.
    page->Create(nullptr);
    if (page->hWnd != nullptr)
        TurnOffTabletGestures(page->hWnd);
    return page;
}

static LRESULT PageWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_SETCURSOR:
        g_cursorSet.ApplyCursor();
        return 0;
    case WM_SIZE:
        OnSize(window);
        return 0;
    case WM_LBUTTONDOWN:
        g_pageHand.OnLButtonDown(window, wParam, SignedX(lParam), SignedY(lParam));
        return 0;
    case WM_LBUTTONUP:
        g_pageHand.OnLButtonUp(window, wParam, SignedX(lParam), SignedY(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        // A finger held still, made a right click by Windows: the child is
        // pressing to peel, not asking for a flip.
        if (IsFromTouchOrPen(::GetMessageExtraInfo()))
            return 0;
        g_pageHand.OnRButtonDown(window, wParam, SignedX(lParam), SignedY(lParam));
        return 0;
    case WM_TABLET_QUERYSYSTEMGESTURESTATUS:
        return static_cast<LRESULT>(TabletGesturesOff());
    case WM_DESTROY:
        ForgetTabletGestures(window);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(window, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        g_pageHand.OnCaptureChanged(window, reinterpret_cast<HWND>(lParam));
        return 0;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedWindowCall("PageWindowProc", message, [=] { return PageWindowMessage(window, message, wParam, lParam); });
}
