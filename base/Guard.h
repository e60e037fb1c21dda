#pragma once

#include "base/Log.h"

#include <exception>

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
