#include "controls/SubClass.h"

#include "controls/CursorSet.h"
#include "pages/FurnitureIds.h"
#include "base/Guard.h"
#include "base/Log.h"

namespace {

CButtonScreenLink* g_pButtonScreenLink = nullptr;

// Positions are read unsigned, so a point left of or above the button
// counts as far outside.
bool IsOutside(LPARAM lParam, unsigned width, unsigned height)
{
    const unsigned x = LOWORD(lParam);
    const unsigned y = HIWORD(lParam);
    return x > width || y > height;
}

CSubClass* Find(const std::map<HWND, CSubClass*>& map, HWND window)
{
    const auto found = map.find(window);
    return found != map.end() ? found->second : nullptr;
}

void SetArrowCursor()
{
    ::SetCursor(g_cursorSet.GetCursor(CCursorSet::kArrow));
}

void InvalidateButton(HWND window)
{
    ::InvalidateRect(window, nullptr, FALSE);
}

// A press soon after the last one at the same place comes as a double
// click, which an owner-drawn button only reports to its parent: it is not
// pressed and does not take the mouse, so a palette button's quick second
// press took its sticker at once (the release then stuck it beside the
// button) instead of starting a carry. To every button of ours each press
// is a press.
UINT AsPress(UINT message)
{
    return message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message;
}

// The tool buttons and the tabs differ only in their bounds and in which
// flag of the album screen they set.
LRESULT PressedInsideProc(const std::map<HWND, CSubClass*>& map, HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam, unsigned width, unsigned height, void (CButtonScreenLink::*setInside)(int))
{
    CSubClass* object = Find(map, window);
    if (object == nullptr)
        return ::DefWindowProcA(window, message, wParam, lParam);
    message = AsPress(message);
    switch (message) {
    case WM_SETCURSOR:
        SetArrowCursor();
        return 0;
    case WM_LBUTTONDOWN:
        if (g_pButtonScreenLink != nullptr)
            (g_pButtonScreenLink->*setInside)(1);
        InvalidateButton(window);
        break;
    case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) != 0) {
            if (g_pButtonScreenLink != nullptr)
                (g_pButtonScreenLink->*setInside)(IsOutside(lParam, width, height) ? 0 : 1);
            InvalidateButton(window);
        }
        break;
    default:
        break;
    }
    return object->CallOldWndProc(message, wParam, lParam);
}

}  // namespace

void SetButtonScreenLink(CButtonScreenLink* link)
{
    g_pButtonScreenLink = link;
}

CSubClass::~CSubClass() = default;

LRESULT CSubClass::CallOldWndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pOldWndProc == nullptr) {
        // The box names this place as it always has: file "SubClass", line
        // 66, whatever line the check stands on today.
        AssertionFailure("m_pOldWndProc", "SubClass", 66);
        return 0;
    }
    return ::CallWindowProcA(m_pOldWndProc, m_hWnd, message, wParam, lParam);
}

bool CSubClass::SetWindowOfKind(HWND window, Map& map, WNDPROC procedure)
{
    if (window != nullptr) {
        m_hWnd = window;
        m_pOldWndProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongA(window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(procedure))));
        map[window] = this;
    } else if (m_hWnd != nullptr) {
        // At program end the window is already gone; the call then fails
        // quietly and the entry goes all the same.
        ::SetWindowLongA(m_hWnd, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(m_pOldWndProc)));
        map.erase(m_hWnd);
        m_hWnd = nullptr;
        m_pOldWndProc = nullptr;
    }
    return true;
}

CStartButtonSub::~CStartButtonSub() { CStartButtonSub::SetWindow(nullptr); }
CToolButtonSub::~CToolButtonSub() { CToolButtonSub::SetWindow(nullptr); }
CTabButtonSub::~CTabButtonSub() { CTabButtonSub::SetWindow(nullptr); }
CPaletteButtonSub::~CPaletteButtonSub() { CPaletteButtonSub::SetWindow(nullptr); }

bool CStartButtonSub::SetWindow(HWND window) { return SetWindowOfKind(window, g_startButtonMap, StartButtonProc); }
bool CToolButtonSub::SetWindow(HWND window) { return SetWindowOfKind(window, g_toolButtonMap, ToolButtonProc); }
bool CTabButtonSub::SetWindow(HWND window) { return SetWindowOfKind(window, g_tabButtonMap, TabButtonProc); }
bool CPaletteButtonSub::SetWindow(HWND window)
{
    return SetWindowOfKind(window, g_paletteButtonMap, PaletteButtonProc);
}

static LRESULT StartButtonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CSubClass* object = Find(g_startButtonMap, window);
    if (object == nullptr)
        return ::DefWindowProcA(window, message, wParam, lParam);
    message = AsPress(message);
    if (message == WM_SETCURSOR) {
        SetArrowCursor();
        return 0;
    }
    return object->CallOldWndProc(message, wParam, lParam);
}

LRESULT CALLBACK StartButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedWindowCall("StartButtonProc", message, [=] { return StartButtonMessage(window, message, wParam, lParam); });
}

static LRESULT ToolButtonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PressedInsideProc(g_toolButtonMap, window, message, wParam, lParam, kToolsPressWidth, kToolsPressHeight,
                             &CButtonScreenLink::SetToolPressedInside);
}

LRESULT CALLBACK ToolButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedWindowCall("ToolButtonProc", message, [=] { return ToolButtonMessage(window, message, wParam, lParam); });
}

static LRESULT TabButtonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PressedInsideProc(g_tabButtonMap, window, message, wParam, lParam, kTabsPressWidth, kTabsPressHeight,
                             &CButtonScreenLink::SetTabPressedInside);
}

LRESULT CALLBACK TabButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedWindowCall("TabButtonProc", message, [=] { return TabButtonMessage(window, message, wParam, lParam); });
}

LRESULT PaletteButtonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CSubClass* object = Find(g_paletteButtonMap, window);
    if (object == nullptr)
        return ::DefWindowProcA(window, message, wParam, lParam);
    message = AsPress(message);
    switch (message) {
    case WM_SETCURSOR:
        SetArrowCursor();
        return 0;
    case WM_ERASEBKGND:
        // The face covers the whole button.
        return 1;
    case WM_LBUTTONDOWN:
        object->m_hoverState = CSubClass::kPressed;
        object->m_pressedInside = 1;
        break;
    case WM_LBUTTONUP:
        object->m_pressedInside = 0;
        object->m_hoverState =
            IsOutside(lParam, kPalettePressWidth, kPalettePressHeight) ? CSubClass::kReleased : CSubClass::kChosen;
        break;
    case WM_MOUSELEAVE:
        object->m_tracking = 0;
        object->m_hoverState = CSubClass::kReleased;
        InvalidateButton(window);
        break;
    case WM_MOUSEMOVE:
        if (IsOutside(lParam, kPalettePressWidth, kPalettePressHeight)) {
            // The button holds the mouse while its left button is down, so
            // leaving it then arrives as a move outside.
            ::SendMessageA(window, WM_MOUSELEAVE, 0, 0);
            if (object->m_pressedInside != 0 && (wParam & MK_LBUTTON) != 0 && ::GetCapture() == window) {
                // Sent, not posted: the page window takes the mouse before
                // the button can see it let go.
                object->m_pressedInside = 0;
                ::SendMessageA(::GetParent(window), WM_COMMAND,
                               MAKEWPARAM(::GetDlgCtrlID(window), kPaletteDragOut),
                               reinterpret_cast<LPARAM>(window));
            }
        } else if (object->m_tracking == 0) {
            object->m_hoverState = CSubClass::kHover;
            TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 1};
            object->m_tracking = ::TrackMouseEvent(&track);
            InvalidateButton(window);
        }
        break;
    case BM_SETSTATE: {
        // The version 6 button class only invalidates on a highlight change,
        // and its next drawing then comes as a whole one; the older class
        // draws the change at once as a selection.
        const bool pushed = (::SendMessageA(window, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
        if (pushed != (wParam != 0))
            object->m_highlightChanged = true;
        break;
    }
    case WM_DRAWITEM: {
        // Reflected here by the main window.
        const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        DRAWITEMSTRUCT selection;
        if (item->itemAction != ODA_FOCUS) {
            if (object->m_highlightChanged && item->itemAction == ODA_DRAWENTIRE) {
                selection = *item;
                selection.itemAction = ODA_SELECT;
                item = &selection;
            }
            object->m_highlightChanged = false;
        }
        if (g_pButtonScreenLink != nullptr)
            g_pButtonScreenLink->DrawPaletteItem(item, static_cast<int>(wParam), object->m_hoverState);
        break;
    }
    default:
        break;
    }
    return object->CallOldWndProc(message, wParam, lParam);
}

LRESULT CALLBACK PaletteButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return GuardedWindowCall("PaletteButtonProc", message, [=] { return PaletteButtonMessage(window, message, wParam, lParam); });
}
