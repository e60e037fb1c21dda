#pragma once

#include "files/FileBase.h"

#include <string>

// A binary file over the Windows file functions. Reading goes, by default,
// through a read-only mapping of the whole file. Names are relative to the
// program folder ("\data2\p0001.dat"); MakePath joins the two.
//
// Failures are a false or none result with the system's last error; nothing
// is logged here. The destructor closes nothing: every user calls Close.
class CFile : public CFileBase
{
public:
    explicit CFile(bool mapped);

    HANDLE OpenRead(const char* relativeName) override;
    HANDLE OpenWrite(const char* relativeName) override;
    bool Close() override;
    bool Read(void* buffer, DWORD count, DWORD* countRead = nullptr) override;
    bool Seek(LONG offset, int origin) override;
    DWORD GetPosition() override;
    DWORD GetSize() override;
    bool Write(const void* buffer, DWORD count, DWORD* countWritten = nullptr) override;

    // The program folder followed directly by the name; the name alone while
    // no program folder has been recorded.
    static std::string MakePath(const char* relativeName);
    // The same in the album folder (the save folder's and the options
    // file's names), which is the program folder until one is chosen.
    static std::string MakeAlbumPath(const char* relativeName);

private:
    void Reset();
    bool MoveFilePointer();

    const BYTE* m_pView = nullptr;
    HANDLE m_hData = INVALID_HANDLE_VALUE;
    DWORD m_baseOffset = 0;
    DWORD m_size = 0;
    DWORD m_position = 0;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    HANDLE m_hMapping = nullptr;
    bool m_bMapped;
};
