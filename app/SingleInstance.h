#pragma once

#include <windows.h>

// The main window of the instance that got past window creation. It lives in
// a section shared by every process that runs this program file, so a second
// copy can find the first one's window and bring it to the front.
extern HWND g_hSharedMainWindow;

// Keeps a named mutex open for the life of the process; a later copy of the
// program finds it already there.
//
// A copy that is ending holds the mutex from then on, and the system lets
// go of it only when the process is gone. A copy started in those moments
// waits for that instead of bringing a window to the front that is about to
// go, and then starts as the first: the child who started the album while
// it was closing sees it come back.
class CSingleInstance
{
public:
    // The longest a new copy waits for the end of one that is ending.
    static const DWORD kEndingWaitMs = 10000;

    CSingleInstance() = default;
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    bool IsFirstInstance(const char* className, const char* nameSuffix);
    // The program is ending: no later copy comes to this one's window.
    void BeginEnding();

private:
    // Whether the copy that had the mutex ended while this one waited.
    bool OutlivedEndingCopy();

    HANDLE m_hMutex = nullptr;
};

extern CSingleInstance g_singleInstance;
