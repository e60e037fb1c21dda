#include "controls/KeyPress.h"

#include "base/ModalScope.h"

CKeyPress g_keyPress;

bool CKeyPress::IsOvertakingInput(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

bool CKeyPress::IsOvertakingInput(const MSG& message)
{
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && IsRepeat(message.lParam))
        return false;
    return IsOvertakingInput(message.message);
}

bool CKeyPress::TakesRepeat(KeyRepeat repeat) const
{
    switch (repeat) {
    case KeyRepeat::kActs:
        return true;
    case KeyRepeat::kPaced:
        return !IsPressing() && !m_bRunning;
    case KeyRepeat::kIgnored:
        break;
    }
    return false;
}

void CKeyPress::Forget()
{
    if (m_pending.empty())
        return;
    const Pending first = m_pending.front();
    ::KillTimer(first.owner, kTimerId);
    m_pending.clear();
    if (!m_bRunning)
        ::SendMessageA(first.button, BM_SETSTATE, FALSE, 0);
}

void CKeyPress::Press(HWND owner, HWND button, int identifier, UINT lookMs)
{
    try {
        m_pending.push_back(Pending{owner, button, identifier, lookMs});
    } catch (...) {
        // Out of memory the key is lost; nothing throws out of the window
        // procedure.
        return;
    }
    if (m_pending.size() == 1 && !m_bRunning)
        BeginLook();
}

bool CKeyPress::OnTimer(HWND owner, UINT_PTR timerId)
{
    if (timerId != kTimerId)
        return false;
    ::KillTimer(owner, kTimerId);
    if (m_bRunning || m_pending.empty())
        return true;
    if (CModalScope::IsRunning()) {
        // Inside another dialog's loop: the look goes on until it has ended.
        ::SetTimer(owner, kTimerId, m_pending.front().lookMs, nullptr);
        return true;
    }
    RunFirst();
    if (!m_pending.empty())
        BeginLook();
    return true;
}

bool CKeyPress::RunWaiting()
{
    if (m_bRunning || m_pending.empty() || CModalScope::IsRunning())
        return false;
    ::KillTimer(m_pending.front().owner, kTimerId);
    while (!m_pending.empty())
        RunFirst();
    return true;
}

void CKeyPress::RunFirst()
{
    const Pending done = m_pending.front();
    m_pending.pop_front();
    ::SendMessageA(done.button, BM_SETSTATE, FALSE, 0);
    // Sent, not posted: the command has ended when the next one starts.
    m_bRunning = true;
    ::SendMessageA(done.owner, WM_COMMAND, MAKEWPARAM(done.identifier, 0), 0);
    m_bRunning = false;
    // The quit command asks for the close: the presses behind it were meant
    // for an album that is going, and its ending screen comes first.
    MSG close;
    if (::PeekMessageA(&close, done.owner, WM_CLOSE, WM_CLOSE, PM_NOREMOVE))
        m_pending.clear();
}

void CKeyPress::BeginLook()
{
    const Pending& next = m_pending.front();
    ::SendMessageA(next.button, BM_SETSTATE, TRUE, 0);
    ::SetTimer(next.owner, kTimerId, next.lookMs, nullptr);
}
