#pragma once

#include <windows.h>

// The system's own copy of a library loaded only when it is first needed,
// from the system folder by its full path, so that a file of that name lying
// beside the program is never the one that runs; none when it cannot be
// loaded. It takes nothing from the heap, so a crash report may call it.
HMODULE LoadSystemLibrary(const char* name);

// A procedure of such a library, as the type asked for; none when the
// library or the procedure is missing.
template <typename Procedure>
Procedure SystemProcedure(const char* library, const char* name)
{
    const HMODULE module = LoadSystemLibrary(library);
    return module != nullptr ? reinterpret_cast<Procedure>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
                             : nullptr;
}
