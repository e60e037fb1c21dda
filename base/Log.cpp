#include "base/Log.h"

#include "base/ModalScope.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool g_bLoggingEnabled = false;

namespace {

const char kLogFileName[] = "log.txt";
const char kAssertionCaption[] = "ASSERTION FAILURE: Value tested to 0";

}  // namespace

void EnableLogFromEnvironment()
{
    const char* value = std::getenv("PLAKORA_LOG");
    g_bLoggingEnabled = value != nullptr && std::strcmp(value, "1") == 0;
}

namespace {

// A fixed buffer: the crash report reads it when nothing may be allocated.
char g_logPath[MAX_PATH] = "log.txt";

}  // namespace

const char* LogFilePath()
{
    return g_logPath;
}

void SetLogFolder(const std::string& folder)
{
    const std::string path = folder.empty() ? std::string(kLogFileName) : folder + "\\" + kLogFileName;
    if (path.size() < sizeof g_logPath)
        std::memcpy(g_logPath, path.c_str(), path.size() + 1);
}

int WriteLog(const char* format, ...)
{
    if (!g_bLoggingEnabled)
        return 1;

    // Tenths of a second since the system started, as a signed count.
    const int stamp = static_cast<int>(::timeGetTime()) / 100;

    // Opened and closed on every call, so each line is on disk before the
    // call returns, even if the program is killed right after.
    FILE* file = std::fopen(LogFilePath(), "a+");
    if (file == nullptr)
        return 0;

    std::fprintf(file, "%i:  ", stamp);
    va_list args;  // NOLINT(cppcoreguidelines-init-variables): va_start sets it
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
    return 1;
}

std::string FormatAssertionText(const char* expression, const char* file, unsigned line)
{
    const char* format = "at line %u in file %s: \"%s\": OK to continue.";
    const int length = std::snprintf(nullptr, 0, format, line, file, expression);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, line, file, expression);
    text.resize(static_cast<size_t>(length));
    return text;
}

void AssertionFailure(const char* expression, const char* file, unsigned line)
{
    const std::string text = FormatAssertionText(expression, file, line);
    const CModalScope box;
    ::MessageBeep(0);
    // Cancel only closes the box: the caller goes on as it would after OK,
    // which is the gentler outcome for a child in the middle of a page.
    ::MessageBoxA(nullptr, text.c_str(), kAssertionCaption,
                  MB_OKCANCEL | MB_ICONSTOP | MB_TASKMODAL);
}
