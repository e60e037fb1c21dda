#include "files/Archive.h"

#include "base/Log.h"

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
    WriteInt(static_cast<int32_t>(text.size()));
    write(text.data(), static_cast<std::streamsize>(text.size()));
    CheckWritten();
}

CInArchive::CInArchive(const std::string& fullPath)
    : std::ifstream(fullPath, std::ios::in | std::ios::binary)
{
    if (!is_open())
        throw CArchiveError(kArchiveCannotOpen);
    seekg(0, std::ios::end);
    m_size = tellg();
    seekg(0, std::ios::beg);
}

int32_t CInArchive::ReadInt()
{
    if (eof() || peek() == traits_type::eof()) {
        // peek() at the end sets the end-of-file state, so a later read
        // sees the same end.
        throw CArchiveError(kArchiveUnexpectedEnd);
    }
    unsigned char bytes[4] = {};
    read(reinterpret_cast<char*>(bytes), sizeof bytes);
    if (bad())
        throw CArchiveError(kArchiveReadFailed);
    if (gcount() < static_cast<std::streamsize>(sizeof bytes))
        throw CArchiveError(kArchiveUnexpectedEnd);
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                          (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(bits);
}

bool CInArchive::AtEnd()
{
    return eof() || peek() == traits_type::eof();
}

std::string CInArchive::ReadString()
{
    const int32_t length = ReadInt();
    if (length < 0 || length > m_size - static_cast<std::streamoff>(tellg()))
        throw CArchiveBadLength();
    std::string text;
    try {
        text.assign(static_cast<size_t>(length), '\0');
    } catch (const std::bad_alloc&) {
        throw CArchiveBadLength();
    } catch (const std::length_error&) {
        throw CArchiveBadLength();
    }
    if (length > 0) {
        read(&text[0], length);
        if (bad())
            throw CArchiveError(kArchiveReadFailed);
    }
    return text;
}
