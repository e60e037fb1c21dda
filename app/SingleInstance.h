#pragma once

#include <windows.h>

// The main window of the instance that got past window creation. It lives in
// a section shared by every process that runs this program file, so a second
// copy can find the first one's window and bring it to the front.
extern HWND g_hSharedMainWindow;

// Keeps a named mutex open for the life of the process; a later copy of the
// program finds it already there.
class CSingleInstance
{
public:
    CSingleInstance() = default;
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    bool IsFirstInstance(const char* className, const char* nameSuffix);

private:
    HANDLE m_hMutex = nullptr;
};

extern CSingleInstance g_singleInstance;
