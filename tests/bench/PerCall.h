#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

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

// Seconds per call of work, over enough calls to last about the given time.
template <typename Work>
double PerCall(Work work, double seconds = 0.5)
{
    work();
    int calls = 1;
    for (;;) {
        const double start = Now();
        for (int i = 0; i < calls; ++i)
            work();
        const double elapsed = Now() - start;
        if (elapsed > seconds)
            return elapsed / calls;
        calls *= 2;
    }
}

// The middle of the values (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds for one run of work: the median of the given number of rounds.
template <typename Work>
double MedianMs(int rounds, Work work)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const double start = Now();
        work();
        times.push_back(1000.0 * (Now() - start));
    }
    return Median(times);
}
