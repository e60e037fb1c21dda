#include "base/CrashReport.h"

#include "base/Log.h"
#include "base/SystemLibrary.h"

#include <windows.h>
#include <dbghelp.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

const char kDumpName[] = "Plakora2.dmp";
const char kDebugHelpName[] = "dbghelp.dll";
const char kTestFaultVariable[] = "PLAKORA_TEST_FAULT";

// A terminate or an abort ends the process with the runtime's own abort code.
// Its dump comes without an exception record: there is none, and the
// registers of the moment cannot be read on x86 without a frame pointer
// (RtlCaptureContext walks the caller's frame). The log says what it was.
const UINT kAbortExitCode = 3;

using MiniDumpWriteDumpCall = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                            PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
using SymSetOptionsCall = DWORD(WINAPI*)(DWORD);

// The thread writing the report, 0 while none is.
volatile LONG g_reportingThread = 0;

TestFault g_enabledTestFault = kNoTestFault;
TestFault g_requestedTestFault = kNoTestFault;

// Appends text's first length characters to out, which holds used of them
// already; false when they and the terminating zero do not fit.
bool Append(char* out, std::size_t size, std::size_t& used, const char* text, std::size_t length)
{
    if (length >= size - used)
        return false;
    std::memcpy(out + used, text, length);
    used += length;
    out[used] = '\0';
    return true;
}

// First, before anything that might fail in its turn: the display back in
// its own mode (what DirectDraw's RestoreDisplayMode does, without the
// program's DirectDraw object, which may be what failed) and the pointer no
// longer held on the page by a carry.
void GiveBackTheScreen()
{
    ::ClipCursor(nullptr);
    ::ChangeDisplaySettingsA(nullptr, 0);
}

// Loaded only now, so a program that never fails never maps it.
MiniDumpWriteDumpCall LoadMiniDumpWriteDump()
{
    const HMODULE library = LoadSystemLibrary(kDebugHelpName);
    if (library == nullptr)
        return nullptr;
    // A dump needs no symbols. Wine's dbghelp reads every module's symbols
    // first unless told to wait until they are asked for, which made the
    // dump take seven seconds instead of one.
    const auto setOptions =
        reinterpret_cast<SymSetOptionsCall>(reinterpret_cast<void*>(::GetProcAddress(library, "SymSetOptions")));
    if (setOptions != nullptr)
        setOptions(SYMOPT_DEFERRED_LOADS);
    return reinterpret_cast<MiniDumpWriteDumpCall>(
        reinterpret_cast<void*>(::GetProcAddress(library, "MiniDumpWriteDump")));
}

// Every thread's stack and the modules, with the failure's record and the
// failing thread's registers; 0 when the dump was written, else the error.
DWORD WriteDump(EXCEPTION_POINTERS* pointers, const char* path)
{
    const MiniDumpWriteDumpCall writeDump = LoadMiniDumpWriteDump();
    if (writeDump == nullptr)
        return ERROR_PROC_NOT_FOUND;
    const HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    MINIDUMP_EXCEPTION_INFORMATION exception = {::GetCurrentThreadId(), pointers, FALSE};
    const BOOL written = writeDump(::GetCurrentProcess(), ::GetCurrentProcessId(), file, MiniDumpNormal,
                                   pointers != nullptr ? &exception : nullptr, nullptr, nullptr);
    const DWORD error = written ? 0 : ::GetLastError();
    ::CloseHandle(file);
    if (written)
        return 0;
    // A dump cut short only misleads whoever opens it.
    ::DeleteFileA(path);
    return error != 0 ? error : ERROR_WRITE_FAULT;
}

[[noreturn]] void EndProcess(UINT exitCode)
{
    // TerminateProcess does not return for the calling process; nothing of
    // the program runs after it, no destructor and no handler of the runtime.
    ::TerminateProcess(::GetCurrentProcess(), exitCode);
    ::ExitProcess(exitCode);
}

[[noreturn]] void Report(EXCEPTION_POINTERS* pointers, const char* what, UINT exitCode)
{
    const LONG self = static_cast<LONG>(::GetCurrentThreadId());
    const LONG reporting = ::InterlockedCompareExchange(&g_reportingThread, self, 0);
    // Failed again while reporting: the report is lost, the process ends.
    if (reporting == self)
        EndProcess(exitCode);
    // Another thread is reporting its own failure and ends the process.
    if (reporting != 0) {
        for (;;)
            ::Sleep(INFINITE);
    }

    GiveBackTheScreen();
    char path[MAX_PATH];
    const DWORD error = PathBeside(LogFilePath(), kDumpName, path, sizeof path) ? WriteDump(pointers, path)
                                                                                 : ERROR_BUFFER_OVERFLOW;
    if (error == 0)
        WriteLog("Crash: %s; the dump is %s", what, path);
    else
        WriteLog("Crash: %s; no dump was written (error 0x%08lX)", what, error);
    EndProcess(exitCode);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers)
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    char what[128];
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        // The first parameter says how the memory was touched, the second where.
        const ULONG_PTR how = record->ExceptionInformation[0];
        std::snprintf(what, sizeof what, "exception 0x%08lX (%s 0x%08lX) at 0x%p", record->ExceptionCode,
                      how == 0 ? "reading" : how == 8 ? "executing" : "writing",
                      static_cast<unsigned long>(record->ExceptionInformation[1]), record->ExceptionAddress);
    } else {
        std::snprintf(what, sizeof what, "exception 0x%08lX at 0x%p", record->ExceptionCode, record->ExceptionAddress);
    }
    Report(pointers, what, record->ExceptionCode);
}

void OnTerminate()
{
    char what[160] = "terminate";
    // What escaped, when an exception did.
    if (const std::exception_ptr escaped = std::current_exception()) {
        try {
            std::rethrow_exception(escaped);
        } catch (const std::exception& exception) {
            std::snprintf(what, sizeof what, "terminate: an exception nothing caught: %s", exception.what());
        } catch (...) {
            std::snprintf(what, sizeof what, "terminate: an exception nothing caught");
        }
    }
    Report(nullptr, what, kAbortExitCode);
}

// The runtime's own abort would show a box first.
void OnAbortSignal(int)
{
    Report(nullptr, "abort", kAbortExitCode);
}

}  // namespace

void InstallCrashReport()
{
    ::SetUnhandledExceptionFilter(OnUnhandledException);
    std::set_terminate(OnTerminate);
    std::signal(SIGABRT, OnAbortSignal);
}

bool PathBeside(const char* path, const char* name, char* out, std::size_t size)
{
    if (size == 0)
        return false;
    std::size_t folder = 0;
    for (std::size_t i = 0; path[i] != '\0'; ++i) {
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            folder = i + 1;
    }
    std::size_t used = 0;
    out[0] = '\0';
    if (Append(out, size, used, path, folder) && Append(out, size, used, name, std::strlen(name)))
        return true;
    out[0] = '\0';
    return false;
}

void EnableTestFaultFromEnvironment()
{
    const char* value = std::getenv(kTestFaultVariable);
    g_enabledTestFault = kNoTestFault;
    if (value != nullptr && std::strcmp(value, "1") == 0)
        g_enabledTestFault = kTestAccessViolation;
    else if (value != nullptr && std::strcmp(value, "throw") == 0)
        g_enabledTestFault = kTestUncaughtException;
}

void RequestTestFault()
{
    g_requestedTestFault = g_enabledTestFault;
}

TestFault TakeRequestedTestFault()
{
    const TestFault requested = g_requestedTestFault;
    g_requestedTestFault = kNoTestFault;
    return requested;
}
