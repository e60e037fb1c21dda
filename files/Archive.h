#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// The archive streams through which the page files and the options file are
// written and read: 32-bit little-endian integers and counted byte strings,
// nothing else, no header and no padding.
//
// A failed operation throws. The four fixed texts come as CArchiveError; a
// string length that cannot be a string, or that runs past the end of the
// file, comes as CArchiveBadLength, which carries no text. The operation that made the archive catches both.

class CArchiveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CArchiveBadLength
{
};

extern const char kArchiveCannotOpen[];    // "couldn't open file"
extern const char kArchiveWriteFailed[];   // "file write failed"
extern const char kArchiveReadFailed[];    // "file read failed"
extern const char kArchiveUnexpectedEnd[]; // "unexpected end of file"

class COutArchive : public std::ofstream
{
public:
    // Creates the file or empties it; logs the path either way.
    explicit COutArchive(const std::string& fullPath);
    // The same for a file that stands in for another until it is complete;
    // the log names the file it stands in for.
    COutArchive(const std::string& fullPath, const std::string& loggedPath);

    void WriteInt(int32_t value);
    void WriteString(const std::string& text);

private:
    void CheckWritten();
};

// Reads from bytes in memory: a file's whole content, read when the archive
// is opened, or bytes someone else holds (which must outlive the archive).
// Nothing here touches the file again after it has been read.
class CInArchive
{
public:
    explicit CInArchive(const std::string& fullPath);
    CInArchive(const void* data, size_t size);
    ~CInArchive() = default;
    CInArchive(const CInArchive&) = delete;
    CInArchive& operator=(const CInArchive&) = delete;

    int32_t ReadInt();
    std::string ReadString();
    // Whether every byte has been read.
    bool AtEnd() const { return m_position == m_size; }

private:
    std::vector<char> m_owned;
    const char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;
};

// Everything stored through the archives: sprite records and the options.
class CSerializable
{
public:
    virtual void Serialize(COutArchive& archive) = 0;
    virtual void DeSerialize(CInArchive& archive) = 0;

protected:
    ~CSerializable() = default;
};
