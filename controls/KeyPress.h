#pragma once

#include <windows.h>

#include <deque>

// A button pressed from the keyboard: it shows its pressed look for a
// while, then lets go and posts its command to the owner window. The look
// ends on a timer of the owner, so the thread goes on handling messages
// meanwhile. Presses that come during a look wait their turn, each with a
// look of its own, and their commands follow in the order of the keys.
class CKeyPress
{
public:
    // The owner's timer this uses; its WM_TIMER goes to OnTimer.
    static const UINT_PTR kTimerId = 0x504B;

    void Press(HWND owner, HWND button, int identifier, UINT lookMs);
    // True when the timer was this one's.
    bool OnTimer(HWND owner, UINT_PTR timerId);
    bool IsPressing() const { return !m_pending.empty(); }

private:
    struct Pending
    {
        HWND button;
        int identifier;
        UINT lookMs;
    };

    void BeginLook(HWND owner);

    std::deque<Pending> m_pending;
};

extern CKeyPress g_keyPress;
