/*
 * An abstract file through which callers such as CDIBSection read without depending on how the
 * bytes are reached.
 */
#pragma once

#include <windows.h>

// The program's binary file interface. CFile is its only implementation.
class CFileBase
{
public:
    // Virtual, so that deleting through this interface runs the derived destructor.
    virtual ~CFileBase() = default;
    virtual HANDLE OpenRead(const char* relativeName) = 0;
    virtual HANDLE OpenWrite(const char* relativeName) = 0;
    virtual bool Close() = 0;
    virtual bool Read(void* buffer, DWORD count, DWORD* countRead = nullptr) = 0;
    virtual bool Seek(LONG offset, int origin) = 0;
    virtual DWORD GetPosition() = 0;
    virtual DWORD GetSize() = 0;
    virtual bool Write(const void* buffer, DWORD count, DWORD* countWritten = nullptr) = 0;
};
