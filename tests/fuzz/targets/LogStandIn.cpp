// The log for the fuzz targets: every line is formatted, so a wrong format or
// argument shows under the sanitizers, and then dropped, as a run of millions
// of inputs must not fill a disk.
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

bool g_bLoggingEnabled = false;

int WriteLog(const char* format, ...)
{
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    return 1;
}

void AssertionFailure(const char* expression, const char* file, unsigned line)
{
    std::fprintf(stderr, "%s:%u: %s\n", file, line, expression);
    std::abort();
}
