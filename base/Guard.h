#pragma once

#include "base/Log.h"

#include <windows.h>

#include <exception>
#include <utility>

// Every procedure the system calls (window, dialog and timer procedures)
// runs its body through this: an exception must never unwind through the
// system's own frames, where it would end the program or leave a lock held.
// The failure is logged and the procedure returns the given safe value.
template <typename Result, typename Body>
Result GuardedCall(const char* procedure, Result safe, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::exception& failure) {
        WriteLog("%s: exception caught: %s", procedure, failure.what());
    } catch (...) {
        WriteLog("%s: exception caught: unknown", procedure);
    }
    return safe;
}

// What a window procedure answers for a message whose handling failed: a
// window whose creation failed is refused, not left half made (its creator
// then ends as it does for any refusal), and the end of the user's session
// is never called off because of a failure of ours.
inline LRESULT SafeWindowResult(UINT message)
{
    switch (message) {
    case WM_CREATE:
        return -1;
    case WM_QUERYENDSESSION:
        return TRUE;
    default:
        return 0;
    }
}

// A window procedure's body through the guard, answered as above on failure.
template <typename Body>
LRESULT GuardedWindowCall(const char* procedure, UINT message, Body&& body) noexcept
{
    return GuardedCall(procedure, SafeWindowResult(message), std::forward<Body>(body));
}
