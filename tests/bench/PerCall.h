#pragma once

#include <windows.h>

// The benchmarks' clock: seconds per call of some work.
inline double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    ::QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Seconds per call of work, over enough calls to last about half a second.
template <typename Work>
double PerCall(Work work)
{
    work();
    int calls = 1;
    for (;;) {
        const double start = Now();
        for (int i = 0; i < calls; ++i)
            work();
        const double elapsed = Now() - start;
        if (elapsed > 0.5)
            return elapsed / calls;
        calls *= 2;
    }
}
