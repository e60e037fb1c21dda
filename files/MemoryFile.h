#pragma once

#include "files/FileBase.h"

// Bytes someone else holds, read through the file interface the way the
// mapped CFile reads its view: a read past the end copies what is there,
// answers false and gives the shorter count. The readers that take a
// CFileBase parse from memory through it.
class CMemoryFile : public CFileBase
{
public:
    CMemoryFile(const void* data, DWORD size) : m_data(static_cast<const BYTE*>(data)), m_size(size) {}

    HANDLE OpenRead(const char*) override { return nullptr; }
    HANDLE OpenWrite(const char*) override { return nullptr; }
    bool Close() override { return true; }
    bool Read(void* buffer, DWORD count, DWORD* countRead = nullptr) override;
    bool Seek(LONG offset, int origin) override;
    DWORD GetPosition() override { return m_position; }
    DWORD GetSize() override { return m_size; }
    bool Write(const void*, DWORD, DWORD* = nullptr) override { return false; }

private:
    const BYTE* m_data;
    DWORD m_size;
    DWORD m_position = 0;
};
