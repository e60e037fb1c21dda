#pragma once

#include <cstddef>

// What the program leaves when it fails past every guard: an access violation
// or any other exception nothing handles, a C++ exception nothing catches,
// std::terminate or abort. The screen is given back as it was before the
// program took it (the display's own mode, the pointer free to leave the
// page), a minidump is written beside the log for the developer, the log gets
// a line saying what happened, and the process ends. A report thread made at
// start-up does the work while the failing thread waits, so that a failure
// with no stack left, or one inside the window procedure, is reported too. No box is shown and
// nothing leaves the machine: the child at the album could do nothing with
// either.

// Installs the handlers; the first thing the program does, so that every
// failure after it is reported.
void InstallCrashReport();

// The path of a file called name in the folder of path: path with what
// follows its last '\', '/' or drive colon replaced by name. Written into out
// with its terminating zero; false, with out empty, when it does not fit.
// Nothing is allocated, so the crash report can use it.
bool PathBeside(const char* path, const char* name, char* out, std::size_t size);

// A failure on purpose, for the end-to-end tests to see what a real one
// leaves. PLAKORA_TEST_FAULT in the environment chooses it: "1" for a write
// through a null pointer, "throw" for a C++ exception that nothing catches,
// "stack" for a recursion that overflows the stack. Without the variable a
// request does nothing at all.
enum TestFault {
    kNoTestFault,
    kTestAccessViolation,
    kTestUncaughtException,
    kTestStackOverflow,
};

void EnableTestFaultFromEnvironment();
// Asks for the chosen failure; the message loop makes it happen.
void RequestTestFault();
// The failure asked for, if any; asked once, it is no longer waiting.
TestFault TakeRequestedTestFault();
