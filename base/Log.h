#pragma once

#include <string>

// The developer's trace: one time-stamped line per call appended to "log.txt"
// in the current folder, and the box shown when a value that must not be zero
// is zero. Logging is off unless PLAKORA_LOG=1 is set in the environment.

extern bool g_bLoggingEnabled;

// Switches logging on when the environment variable PLAKORA_LOG is "1".
void EnableLogFromEnvironment();

// The file the log appends to, as it is opened: what else the program leaves
// for its developer (the crash dump) goes beside it. "log.txt" in the
// current folder until the album's folder is chosen, then in that folder.
const char* LogFilePath();
// Puts the log (and so the crash dump) into the folder; a folder whose path
// does not fit leaves the log where it is.
void SetLogFolder(const std::string& folder);

// printf-style; returns 1 when the line was written or logging is off,
// 0 when "log.txt" could not be opened.
int WriteLog(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The whole text of the assertion box, however long its parts are.
std::string FormatAssertionText(const char* expression, const char* file, unsigned line);

void AssertionFailure(const char* expression, const char* file, unsigned line);
