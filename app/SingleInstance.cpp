#include "app/SingleInstance.h"

#include "base/Log.h"

#include <string>

// Every process that runs this .exe sees the same section, so a second copy
// finds the first one's window. GCC marks the section shared itself; clang
// has no such attribute, so its objects ask the linker to, as a directive.
#if defined(__clang__)
__asm__(".section .drectve\n\t.ascii \" -section:.shared,RWS\"\n\t.text");
HWND g_hSharedMainWindow __attribute__((section(".shared"))) = nullptr;
#else
HWND g_hSharedMainWindow __attribute__((section(".shared"), shared)) = nullptr;
#endif

CSingleInstance g_singleInstance;

namespace {

// A copy only checking on the mutex holds it for an instant.
const DWORD kTakeForEndingMs = 200;

}  // namespace

CSingleInstance::~CSingleInstance()
{
    if (m_hMutex != nullptr)
        ::CloseHandle(m_hMutex);
}

bool CSingleInstance::IsFirstInstance(const char* className, const char* nameSuffix)
{
    const std::string name = std::string(className) + nameSuffix;
    m_hMutex = ::CreateMutexA(nullptr, TRUE, name.c_str());
    const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
    // Only the mutex's existence matters; holding the handle keeps it alive.
    if (m_hMutex != nullptr)
        ::ReleaseMutex(m_hMutex);
    if (!existed || OutlivedEndingCopy())
        return true;

    HWND first = g_hSharedMainWindow;
    if (first == nullptr)
        return false;
    if (::IsIconic(first))
        ::ShowWindow(first, SW_RESTORE);
    ::SetForegroundWindow(first);
    ::EnableWindow(first, TRUE);
    return false;
}

bool CSingleInstance::OutlivedEndingCopy()
{
    if (m_hMutex == nullptr)
        return false;
    // Free, it belongs to a copy that runs; held, to one that is ending,
    // until its process is gone and the system gives it up as abandoned.
    // A copy that gets it any other way (let go by a copy starting, or by
    // one that outlived the ending before this one) found a copy running.
    DWORD taken = ::WaitForSingleObject(m_hMutex, 0);
    if (taken == WAIT_TIMEOUT) {
        const DWORD began = ::GetTickCount();
        taken = ::WaitForSingleObject(m_hMutex, kEndingWaitMs);
        WriteLog("CSingleInstance::IsFirstInstance: waited %lu ms for the copy that was ending",
                 static_cast<unsigned long>(::GetTickCount() - began));
    }
    if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED)
        ::ReleaseMutex(m_hMutex);
    return taken == WAIT_ABANDONED;
}

void CSingleInstance::BeginEnding()
{
    g_hSharedMainWindow = nullptr;
    if (m_hMutex != nullptr && ::WaitForSingleObject(m_hMutex, kTakeForEndingMs) == WAIT_TIMEOUT)
        WriteLog("CSingleInstance::BeginEnding: the mutex stayed held by another copy");
}
