#include "controls/KeyPress.h"

CKeyPress g_keyPress;

void CKeyPress::Press(HWND owner, HWND button, int identifier, UINT lookMs)
{
    try {
        m_pending.push_back(Pending{button, identifier, lookMs});
    } catch (...) {
        // Out of memory the key is lost; nothing throws out of the window
        // procedure.
        return;
    }
    if (m_pending.size() == 1)
        BeginLook(owner);
}

bool CKeyPress::OnTimer(HWND owner, UINT_PTR timerId)
{
    if (timerId != kTimerId)
        return false;
    ::KillTimer(owner, kTimerId);
    if (m_pending.empty())
        return true;
    const Pending done = m_pending.front();
    m_pending.pop_front();
    ::SendMessageA(done.button, BM_SETSTATE, FALSE, 0);
    ::PostMessageA(owner, WM_COMMAND, MAKEWPARAM(done.identifier, 0), 0);
    if (!m_pending.empty())
        BeginLook(owner);
    return true;
}

void CKeyPress::BeginLook(HWND owner)
{
    const Pending& next = m_pending.front();
    ::SendMessageA(next.button, BM_SETSTATE, TRUE, 0);
    ::SetTimer(owner, kTimerId, next.lookMs, nullptr);
}
