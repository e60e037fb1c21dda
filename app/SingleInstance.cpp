/*
 * Detects an already running copy through a named mutex and brings its window forward.
 */
#include "app/SingleInstance.h"

#include <string>

HWND g_hSharedMainWindow __attribute__((section(".shared"), shared)) = nullptr;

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
    // CreateMutexA also returns a handle for an existing name, so only the last error, read before
    // another call replaces it, tells the copies apart.
    const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
    // Only the mutex's existence matters; holding the handle keeps it alive.
    if (m_hMutex != nullptr)
        ::ReleaseMutex(m_hMutex);
    if (!existed)
        return true;

    // Null until a window handle is stored; this copy still reports false.
    HWND first = g_hSharedMainWindow;
    if (first == nullptr)
        return false;
    if (::IsIconic(first))
        ::ShowWindow(first, SW_RESTORE);
    ::SetForegroundWindow(first);
    ::EnableWindow(first, TRUE);
    return false;
}
