#include "app/SingleInstance.h"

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
    if (!existed)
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
