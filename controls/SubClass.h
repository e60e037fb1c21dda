#pragma once

#include "controls/ButtonState.h"

#include <windows.h>

#include <map>

// Every button is subclassed so that it shows the arrow, follows the mouse
// with its pictures and tells the screens when the left button is held
// inside it. Each kind of button has its own window procedure and its own
// map from window handle to object: the procedure finds the button's object
// there, does its own work and passes every message it does not end on to
// the button's previous procedure. A state is always changed before the
// message is passed on, because the button draws itself inside that call.
// The notification code of the command a palette button sends its parent
// when the mouse, pressed on it, leaves it with the left button held: the
// sticker is dragged out. A click sends its command as every button does.
const WORD kPaletteDragOut = 0x0100;

class CSubClass : public ButtonStates
{
public:
    CSubClass() = default;
    CSubClass(const CSubClass&) = delete;
    CSubClass& operator=(const CSubClass&) = delete;

    virtual LRESULT CallOldWndProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual ~CSubClass();
    // Subclasses the window with this kind; none undoes it.
    virtual bool SetWindow(HWND window) = 0;

    HWND GetWindow() const { return m_hWnd; }
    int GetHoverState() const { return m_hoverState; }

protected:
    using Map = std::map<HWND, CSubClass*>;
    bool SetWindowOfKind(HWND window, Map& map, WNDPROC procedure);

    // The palette procedure's body, run through its guard.
    friend LRESULT PaletteButtonMessage(HWND, UINT, WPARAM, LPARAM);

    int m_hoverState = kReleased;  // palette buttons only
    int m_tracking = 0;            // palette buttons only: a leave notification is asked for
    int m_pressedInside = 0;       // palette buttons only: pressed, not yet dragged out or let go
    bool m_highlightChanged = false;  // palette buttons only: its next drawing shows a new highlight
    HWND m_hWnd = nullptr;
    WNDPROC m_pOldWndProc = nullptr;
};

class CStartButtonSub : public CSubClass
{
public:
    CStartButtonSub() = default;
    CStartButtonSub(const CStartButtonSub&) = delete;
    CStartButtonSub& operator=(const CStartButtonSub&) = delete;
    ~CStartButtonSub() override;
    bool SetWindow(HWND window) override;
};

class CToolButtonSub : public CSubClass
{
public:
    CToolButtonSub() = default;
    CToolButtonSub(const CToolButtonSub&) = delete;
    CToolButtonSub& operator=(const CToolButtonSub&) = delete;
    ~CToolButtonSub() override;
    bool SetWindow(HWND window) override;
};

class CTabButtonSub : public CSubClass
{
public:
    CTabButtonSub() = default;
    CTabButtonSub(const CTabButtonSub&) = delete;
    CTabButtonSub& operator=(const CTabButtonSub&) = delete;
    ~CTabButtonSub() override;
    bool SetWindow(HWND window) override;
};

class CPaletteButtonSub : public CSubClass
{
public:
    CPaletteButtonSub() = default;
    CPaletteButtonSub(const CPaletteButtonSub&) = delete;
    CPaletteButtonSub& operator=(const CPaletteButtonSub&) = delete;
    ~CPaletteButtonSub() override;
    bool SetWindow(HWND window) override;
};

// Each runs its body through the guard: a failure is logged and the message
// given the guard's safe answer for it.
LRESULT CALLBACK StartButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK TabButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK PaletteButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// What the button procedures need of the screens: the album screen keeps
// whether the left button is held inside a tool button or a tab, and the
// current screen draws the palette buttons.
class CButtonScreenLink
{
public:
    virtual void SetToolPressedInside(int inside) = 0;
    virtual void SetTabPressedInside(int inside) = 0;
    virtual int DrawPaletteItem(const DRAWITEMSTRUCT* item, int identifier, int hoverState) = 0;

protected:
    ~CButtonScreenLink() = default;
};

// Handed over once by the entry point; until then the procedures only pass
// messages on.
void SetButtonScreenLink(CButtonScreenLink* link);

// The maps of the four kinds, defined with the objects they point at.
extern std::map<HWND, CSubClass*> g_startButtonMap;
extern std::map<HWND, CSubClass*> g_toolButtonMap;
extern std::map<HWND, CSubClass*> g_tabButtonMap;
extern std::map<HWND, CSubClass*> g_paletteButtonMap;
