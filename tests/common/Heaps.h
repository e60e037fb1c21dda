#pragma once

#include <windows.h>

// Whether every heap of the process is still whole: after feeding damaged
// files to a reader, a write outside any block shows up here.
inline bool HeapsAreSound()
{
    HANDLE heaps[64];
    const DWORD count = ::GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < count && i < 64; ++i) {
        if (!::HeapValidate(heaps[i], 0, nullptr))
            return false;
    }
    return true;
}
