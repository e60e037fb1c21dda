#pragma once

#include <windows.h>

#include <deque>

// A button pressed from the keyboard: it shows its pressed look for a
// while, then lets go and runs its command in the owner window. The look
// ends on a timer of the owner, so the thread goes on handling messages
// meanwhile. Presses that come during a look wait their turn, each with a
// look of its own, and their commands follow in the order of the keys.
//
// Input that comes after a press must find the press's command done, as it
// did when the look held the thread: the message loop hands such input to
// RunWaiting before the input is handled.
class CKeyPress
{
public:
    // The owner's timer this uses; its WM_TIMER goes to OnTimer.
    static const UINT_PTR kTimerId = 0x504B;

    // Whether a message is input that must not overtake a waiting press:
    // key downs and the mouse buttons' downs, ups and double clicks. Key
    // ups and characters are not: those of the pressed key itself come
    // during its look.
    static bool IsOvertakingInput(UINT message);

    void Press(HWND owner, HWND button, int identifier, UINT lookMs);
    // True when the timer was this one's.
    bool OnTimer(HWND owner, UINT_PTR timerId);
    // Cuts the look short and runs every waiting command, in the keys'
    // order; false when nothing was run.
    bool RunWaiting();
    bool IsPressing() const { return !m_pending.empty(); }

private:
    struct Pending
    {
        HWND owner;
        HWND button;
        int identifier;
        UINT lookMs;
    };

    void RunFirst();
    void BeginLook();

    std::deque<Pending> m_pending;
    // A command is running: it may open a modal dialog, whose own loop must
    // not run the next command inside it, nor show the next look.
    bool m_bRunning = false;
};

extern CKeyPress g_keyPress;
