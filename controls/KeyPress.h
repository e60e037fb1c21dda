#pragma once

#include "pages/Furniture.h"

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
// RunWaiting before the input is handled. A waiting command never runs
// inside the loop of a dialog that something else opened (a close from
// outside, which shows the ending screen): it waits for that dialog's end.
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
    // The same for a message as it comes: a key's auto-repeat overtakes
    // nothing, so a held key never cuts its own look short.
    static bool IsOvertakingInput(const MSG& message);
    // Whether a key down's flags say the key was down already: an auto-repeat.
    static bool IsRepeat(LPARAM keyFlags) { return (keyFlags & (1 << 30)) != 0; }

    void Press(HWND owner, HWND button, int identifier, UINT lookMs);
    // True when the timer was this one's.
    bool OnTimer(HWND owner, UINT_PTR timerId);
    // Cuts the look short and runs every waiting command, in the keys'
    // order; false when nothing was run.
    bool RunWaiting();
    bool IsPressing() const { return !m_pending.empty(); }
    // Whether an auto-repeat of a key with this rule acts now: a paced key
    // only once the press before it has run.
    bool TakesRepeat(KeyRepeat repeat) const;
    // The presses waiting are dropped, their look let go and nothing run:
    // the album is closing.
    void Forget();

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
