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

// The display back in its own mode: what DirectDraw's RestoreDisplayMode
// does, without the program's DirectDraw object, which may be what failed.
void GiveBackTheDisplay()
{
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
// registers of the thread that failed; 0 when the dump was written, else the
// error.
DWORD WriteDump(DWORD threadId, EXCEPTION_POINTERS* pointers, const char* path)
{
    const MiniDumpWriteDumpCall writeDump = LoadMiniDumpWriteDump();
    if (writeDump == nullptr)
        return ERROR_PROC_NOT_FOUND;
    const HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    MINIDUMP_EXCEPTION_INFORMATION exception = {threadId, pointers, FALSE};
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

// What the failing thread hands the report thread.
struct CrashRequest
{
    DWORD threadId;
    EXCEPTION_POINTERS* pointers;
    UINT exitCode;
    char what[160];
};

CrashRequest g_request = {};
HANDLE g_reportRequested = nullptr;
HANDLE g_reportThread = nullptr;
DWORD g_reportThreadId = 0;

// Longer than a dump takes under Wine (about a second), short enough that a
// report that hangs all the same lets go of the single-instance mutex soon.
const DWORD kReportWaitMs = 8000;
// Room for the filter's own few calls once a stack overflow has used the rest.
const ULONG kStackGuarantee = 32 * 1024;
// The report thread's stack: the dump and the log's formatting, no more.
const SIZE_T kReportStackBytes = 256 * 1024;

// What a failure with an exception record was, for the log.
void Describe(const EXCEPTION_RECORD* record, char* what, std::size_t size)
{
    if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
        // The first parameter says how the memory was touched, the second where.
        const ULONG_PTR how = record->ExceptionInformation[0];
        std::snprintf(what, size, "exception 0x%08lX (%s 0x%08lX) at 0x%p", record->ExceptionCode,
                      how == 0 ? "reading" : how == 8 ? "executing" : "writing",
                      static_cast<unsigned long>(record->ExceptionInformation[1]), record->ExceptionAddress);
    } else {
        std::snprintf(what, size, "exception 0x%08lX at 0x%p", record->ExceptionCode, record->ExceptionAddress);
    }
}

// The report itself: the pointer no longer held on the page by a carry, the
// failing thread's dump with its exception, the log line, the display given
// back, the process ended. The display comes last: changing it tells every
// window, ours too, whose thread is stopped in the failure, and the dump
// must not wait on that.
[[noreturn]] void WriteReport(const CrashRequest& request)
{
    ::ClipCursor(nullptr);
    char what[sizeof request.what];
    if (request.what[0] == '\0' && request.pointers != nullptr)
        Describe(request.pointers->ExceptionRecord, what, sizeof what);
    else
        std::snprintf(what, sizeof what, "%s", request.what);
    char path[MAX_PATH];
    const DWORD error = PathBeside(LogFilePath(), kDumpName, path, sizeof path)
                            ? WriteDump(request.threadId, request.pointers, path)
                            : ERROR_BUFFER_OVERFLOW;
    if (error == 0)
        WriteLog("Crash: %s; the dump is %s", what, path);
    else
        WriteLog("Crash: %s; no dump was written (error 0x%08lX)", what, error);
    GiveBackTheDisplay();
    EndProcess(request.exitCode);
}

DWORD WINAPI ReportThread(void*)
{
    if (::WaitForSingleObject(g_reportRequested, INFINITE) == WAIT_OBJECT_0)
        WriteReport(g_request);
    return 0;
}

BOOL CALLBACK HandToTheDefault(HWND window, LPARAM)
{
    ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&::DefWindowProcA));
    return TRUE;
}

// The failing thread's wait. Putting the display back tells every window of
// the change and waits for each to answer, the failing thread's own too: so
// that thread answers what is sent to it while it waits, with the system's
// default handling in place of ours, which runs nothing of the program.
void AnswerSentMessagesUntilTheReportEnds()
{
    ::EnumThreadWindows(::GetCurrentThreadId(), HandToTheDefault, 0);
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD waited = ::GetTickCount() - start;
        if (waited >= kReportWaitMs)
            return;
        const DWORD woken =
            ::MsgWaitForMultipleObjects(1, &g_reportThread, FALSE, kReportWaitMs - waited, QS_SENDMESSAGE);
        if (woken != WAIT_OBJECT_0 + 1)
            return;
        MSG message;
        ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// Runs on the failing thread, which may have next to no stack left: it only
// hands over and waits. The report thread ends the process; should it hang,
// the failing thread ends it itself.
[[noreturn]] void Report(EXCEPTION_POINTERS* pointers, const char* what, UINT exitCode)
{
    const LONG self = static_cast<LONG>(::GetCurrentThreadId());
    const LONG reporting = ::InterlockedCompareExchange(&g_reportingThread, self, 0);
    // Failed again while reporting, here or in the report thread: the report
    // is lost, the process ends.
    if (reporting == self || ::GetCurrentThreadId() == g_reportThreadId)
        EndProcess(exitCode);
    // Another thread is reporting its own failure and ends the process.
    if (reporting != 0) {
        for (;;)
            ::Sleep(INFINITE);
    }

    g_request.threadId = ::GetCurrentThreadId();
    g_request.pointers = pointers;
    g_request.exitCode = exitCode;
    g_request.what[0] = '\0';
    if (what != nullptr)
        std::strncat(g_request.what, what, sizeof g_request.what - 1);
    if (g_reportThread == nullptr || !::SetEvent(g_reportRequested))
        WriteReport(g_request);
    AnswerSentMessagesUntilTheReportEnds();
    EndProcess(exitCode);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* pointers)
{
    // Described by the report thread: formatting takes stack this thread
    // may not have.
    Report(pointers, nullptr, pointers->ExceptionRecord->ExceptionCode);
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
    // Made now, while nothing has failed: a thread that failed can count on
    // nothing of its own, least of all its stack.
    g_reportRequested = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (g_reportRequested != nullptr)
        g_reportThread = ::CreateThread(nullptr, kReportStackBytes, ReportThread, nullptr,
                                        STACK_SIZE_PARAM_IS_A_RESERVATION, &g_reportThreadId);
    ULONG guarantee = kStackGuarantee;
    ::SetThreadStackGuarantee(&guarantee);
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
    else if (value != nullptr && std::strcmp(value, "stack") == 0)
        g_enabledTestFault = kTestStackOverflow;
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
