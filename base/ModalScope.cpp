/*
 * Counts the scopes open at once, nested ones included: the count's rise from 0 to 1 runs the
 * start callback, and its return to 0 posts the waiting message.
 */
#include "base/ModalScope.h"

namespace {

int g_runningScopes = 0;
void (*g_onFirstStart)() = nullptr;
HWND g_waitingWindow = nullptr;
UINT g_waitingMessage = 0;

void PostWaitingMessage()
{
    const HWND window = g_waitingWindow;
    // Emptied before posting, so a message goes out once and later scopes end without repeating
    // it.
    g_waitingWindow = nullptr;
    if (window != nullptr)
        ::PostMessageA(window, g_waitingMessage, 0, 0);
}

}  // namespace

CModalScope::CModalScope()
{
    // Counted first, so IsRunning is already true inside the callback.
    if (++g_runningScopes == 1 && g_onFirstStart != nullptr)
        g_onFirstStart();
}

CModalScope::CModalScope(HWND owner) : CModalScope()
{
    // An owner may be a child window; only its top-level window is minimised.
    const HWND window = owner != nullptr ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    if (window != nullptr && ::IsIconic(window))
        ::ShowWindow(window, SW_RESTORE);
}

CModalScope::~CModalScope()
{
    // Posted, not sent: the command that opened the dialog finishes first.
    if (--g_runningScopes == 0)
        PostWaitingMessage();
}

bool CModalScope::IsRunning()
{
    return g_runningScopes > 0;
}

void CModalScope::SetOnFirstStart(void (*start)())
{
    g_onFirstStart = start;
}

void CModalScope::PostWhenEnded(HWND window, UINT message)
{
    // A null window cancels whatever was waiting.
    g_waitingWindow = window;
    g_waitingMessage = message;
    if (!IsRunning())
        PostWaitingMessage();
}
