/*
 * Turns integers and strings into bytes of a file and back. The writer passes each value to its
 * stream and checks the stream at once; the reader moves m_position through one block of bytes,
 * its own or borrowed, and compares each request with what is left. The bytes carry no type marks,
 * so values must be read in the order in which they were written.
 */
#include "files/Archive.h"

#include "base/Log.h"

#include <exception>
#include <new>

const char kArchiveCannotOpen[] = "couldn't open file";
const char kArchiveWriteFailed[] = "file write failed";
const char kArchiveReadFailed[] = "file read failed";
const char kArchiveUnexpectedEnd[] = "unexpected end of file";

COutArchive::COutArchive(const std::string& fullPath) : COutArchive(fullPath, fullPath) {}

COutArchive::COutArchive(const std::string& fullPath, const std::string& loggedPath)
    : std::ofstream(fullPath, std::ios::out | std::ios::binary | std::ios::trunc)
{
    // A path is data, never a format: a '%' in a folder name must not be read.
    WriteLog("%s", loggedPath.c_str());
    if (!is_open())
        throw CArchiveError(kArchiveCannotOpen);
}

void COutArchive::CheckWritten()
{
    if (bad())
        throw CArchiveError(kArchiveWriteFailed);
}

void COutArchive::WriteInt(int32_t value)
{
    // Shifted as unsigned so that a negative value splits cleanly: -2 is 0xFFFFFFFE and goes out
    // as FE FF FF FF.
    const uint32_t bits = static_cast<uint32_t>(value);
    const char bytes[4] = {
        static_cast<char>(bits & 0xFF),
        static_cast<char>((bits >> 8) & 0xFF),
        static_cast<char>((bits >> 16) & 0xFF),
        static_cast<char>((bits >> 24) & 0xFF),
    };
    write(bytes, sizeof bytes);
    CheckWritten();
}

void COutArchive::WriteString(const std::string& text)
{
    // The count is in bytes and no terminator follows: "abc" takes seven bytes, 03 00 00 00 and
    // the three letters.
    WriteInt(static_cast<int32_t>(text.size()));
    write(text.data(), static_cast<std::streamsize>(text.size()));
    CheckWritten();
}

CInArchive::CInArchive(const std::string& fullPath)
{
    std::ifstream file(fullPath, std::ios::in | std::ios::binary);
    if (!file.is_open())
        throw CArchiveError(kArchiveCannotOpen);
    // The whole file at once: a page file or the options file is small, and
    // a damaged length is then refused before any memory is taken for it.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file)
        throw CArchiveError(kArchiveReadFailed);
    try {
        m_owned.resize(static_cast<size_t>(size));
    } catch (const std::exception&) {
        throw CArchiveError(kArchiveReadFailed);
    }
    if (size > 0 && !file.read(m_owned.data(), static_cast<std::streamsize>(size)))
        throw CArchiveError(kArchiveReadFailed);
    // An empty file gives size 0: AtEnd holds at once and the first ReadInt throws.
    m_data = m_owned.data();
    m_size = m_owned.size();
}

CInArchive::CInArchive(const void* data, size_t size) : m_data(static_cast<const char*>(data)), m_size(size) {}

int32_t CInArchive::ReadInt()
{
    // m_position never passes m_size, so this unsigned difference cannot wrap.
    if (m_size - m_position < 4)
        throw CArchiveError(kArchiveUnexpectedEnd);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(m_data + m_position);
    m_position += 4;
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                          (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(bits);
}

std::string CInArchive::ReadString()
{
    const int32_t length = ReadInt();
    // The sign is tested first because -1 cast to size_t would be huge. ReadInt has already moved
    // past the count, so the difference is what remains for the text itself.
    if (length < 0 || static_cast<size_t>(length) > m_size - m_position)
        throw CArchiveBadLength();
    std::string text;
    try {
        text.assign(m_data + m_position, static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        throw CArchiveBadLength();
    } catch (const std::length_error&) {
        throw CArchiveBadLength();
    }
    m_position += static_cast<size_t>(length);
    return text;
}
