/*
 * Serves reads from a block of memory through a position that stays between 0 and m_size: Seek
 * refuses a target outside that range, and Read stops at the end.
 */
#include "files/MemoryFile.h"

#include <cstring>

bool CMemoryFile::Read(void* buffer, DWORD count, DWORD* countRead)
{
    const DWORD left = m_size - m_position;
    const bool whole = count <= left;
    const DWORD done = whole ? count : left;
    if (done > 0)
        std::memcpy(buffer, m_data + m_position, done);
    m_position += done;
    if (countRead != nullptr)
        *countRead = done;
    // A read of zero bytes answers false too.
    return whole && count > 0;
}

bool CMemoryFile::Seek(LONG offset, int origin)
{
    // FILE_BEGIN, FILE_CURRENT or FILE_END, as CFile takes them.
    const long long base = origin == 0 ? 0 : origin == 1 ? m_position : static_cast<long long>(m_size);
    // From the end, the offset counts backwards: with size 100, offset 10 gives 90.
    const long long target = origin == 2 ? base - offset : base + offset;
    if (target < 0 || target > static_cast<long long>(m_size))
        return false;
    m_position = static_cast<DWORD>(target);
    return true;
}
