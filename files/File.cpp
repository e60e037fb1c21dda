/*
 * Keeps one position over a file that is reached either through a mapped view or through a handle.
 * OpenRead picks the way from m_bMapped, while OpenWrite always uses the handle; Read then goes by
 * whether there is a view. The position is the object's own: Seek only changes the number, and on
 * the handle path the system's file pointer is set from it before each transfer. A successful
 * Close clears the fields, after which the object can be opened again.
 */
#include "files/File.h"

#include "base/FileManager.h"
#include "files/KeptFiles.h"

#include <cstring>

CFile::CFile(bool mapped) : m_bMapped(mapped) {}

std::string CFile::MakePath(const char* relativeName)
{
    if (g_programFolder.empty())
        return relativeName;
    return g_programFolder + relativeName;
}

std::string CFile::MakeAlbumPath(const char* relativeName)
{
    // With neither folder recorded, MakePath gives the name back unchanged.
    if (g_albumFolder.empty())
        return MakePath(relativeName);
    return g_albumFolder + relativeName;
}

HANDLE CFile::OpenRead(const char* relativeName)
{
    const std::string path = MakePath(relativeName);
    // The start-up check may have opened it already, as this would.
    HANDLE handle = g_keptFiles.Take(path);
    if (handle == INVALID_HANDLE_VALUE)
        handle = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;

    // From here on the handle belongs to the object, whatever fails next:
    // Close releases it.
    m_hFile = handle;
    const DWORD size = ::GetFileSize(handle, nullptr);
    if (size == INVALID_FILE_SIZE)
        return nullptr;
    m_size = size;

    if (m_bMapped) {
        // Windows refuses to map an empty file, so one of size 0 skips this and still opens
        // successfully.
        if (m_size > 0) {
            m_hMapping = ::CreateFileMappingA(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
            if (m_hMapping == nullptr)
                return nullptr;
            m_pView = static_cast<const BYTE*>(::MapViewOfFile(m_hMapping, FILE_MAP_READ, 0, 0, 0));
            if (m_pView == nullptr)
                return nullptr;
        }
    } else {
        // The same handle as m_hFile under a second name; Close releases it through m_hFile alone,
        // so it is not closed twice.
        m_hData = handle;
        m_baseOffset = 0;
    }
    return handle;
}

HANDLE CFile::OpenWrite(const char* relativeName)
{
    const std::string path = MakePath(relativeName);
    // CREATE_ALWAYS empties a file that already exists.
    HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    m_hFile = m_hData = handle;
    m_baseOffset = 0;
    return handle;
}

bool CFile::MoveFilePointer()
{
    const DWORD target = m_baseOffset + m_position;
    // With a high half given, the low half counts as unsigned; without it, a target from 2 GB up
    // would be taken as a negative distance.
    LONG high = 0;
    const DWORD low = ::SetFilePointer(m_hData, static_cast<LONG>(target), &high, FILE_BEGIN);
    // The invalid value can also be a real low half, so the last error decides.
    return !(low == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR);
}

bool CFile::Read(void* buffer, DWORD count, DWORD* countRead)
{
    bool result = true;
    if (m_pView != nullptr) {
        if (m_size == 0) {
            count = 0;
            result = false;
        }
        // A request beyond the end is cut short and reported as false, yet its bytes are
        // delivered: at 90 of 100, asking for 20 copies 10, sets the count to 10 and returns
        // false.
        if (m_size - m_position < count) {
            count = m_size - m_position;
            result = false;
            ::SetLastError(ERROR_INVALID_PARAMETER);
        }
        if (count > 0) {
            std::memcpy(buffer, m_pView + m_position, count);
            m_position += count;
        }
    } else if (m_hData == INVALID_HANDLE_VALUE || m_position == m_size) {
        // A mapped file of size 0 has no view and no data handle: it ends here.
        count = 0;
        result = false;
    } else {
        if (!MoveFilePointer())
            return false;
        DWORD done = 0;
        // Unlike the mapped path, a read that runs over the end succeeds with fewer bytes; the
        // next one, starting at the end, returns false.
        result = ::ReadFile(m_hData, buffer, count, &done, nullptr) != FALSE;
        count = done;
        if (result && count > 0)
            m_position += count;
    }
    if (countRead != nullptr)
        *countRead = count;
    return result;
}

bool CFile::Write(const void* buffer, DWORD count, DWORD* countWritten)
{
    if (m_hData == INVALID_HANDLE_VALUE)
        return false;
    if (!MoveFilePointer())
        return false;
    DWORD done = 0;
    const bool result = ::WriteFile(m_hData, buffer, count, &done, nullptr) != FALSE;
    // A failed write leaves the position and the caller's count as they were.
    if (result) {
        m_position += done;
        if (countWritten != nullptr)
            *countWritten = done;
    }
    return result;
}

bool CFile::Seek(LONG offset, int origin)
{
    // Worked out in 64 bits so that no offset can wrap round into range.
    long long target = 0;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = static_cast<long long>(m_position) + offset; break;
    // Counted backwards from the end: with size 100, offset 10 leads to 90.
    case 2: target = static_cast<long long>(m_size) - offset; break;
    default: return false;
    }
    bool result = true;
    if (target < 0 || target > static_cast<long long>(m_size)) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        result = false;
    }
    // A target out of range fails but still moves to the nearer end: 150 in a file of 100 leaves
    // the position at 100. An unknown origin moves nothing.
    if (target < 0)
        target = 0;
    if (target > static_cast<long long>(m_size))
        target = m_size;
    m_position = static_cast<DWORD>(target);
    return result;
}

DWORD CFile::GetPosition() { return m_position; }

DWORD CFile::GetSize() { return m_size; }

bool CFile::Close()
{
    bool result = true;
    DWORD error = ERROR_SUCCESS;
    auto fail = [&]() {
        // Later releases are still tried after a failure, and the first error is the one kept for
        // the caller.
        if (result) {
            error = ::GetLastError();
            result = false;
        }
    };
    if (m_pView != nullptr && !::UnmapViewOfFile(m_pView))
        fail();
    if (m_hMapping != nullptr && !::CloseHandle(m_hMapping))
        fail();
    if (m_hFile != INVALID_HANDLE_VALUE && !::CloseHandle(m_hFile))
        fail();
    // After this a second Close finds nothing to release and returns true. Success also sets the
    // last error to ERROR_SUCCESS, so an earlier failure's code must be fetched before closing.
    if (result)
        Reset();
    ::SetLastError(error);
    return result;
}

void CFile::Reset()
{
    // m_bMapped is left alone: a reopened object reads in the way chosen at construction.
    m_pView = nullptr;
    m_hData = INVALID_HANDLE_VALUE;
    m_baseOffset = 0;
    m_size = 0;
    m_position = 0;
    m_hFile = INVALID_HANDLE_VALUE;
    m_hMapping = nullptr;
}
