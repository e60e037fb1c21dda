#pragma once

// Small helpers for the files the tests build and read: the archive
// encodings, the log's lines and whether a file is held open.

#include "common/TempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testfiles {

using Bytes = std::vector<unsigned char>;

// A 32-bit value, least significant byte first.
inline void AppendInt(Bytes& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
}

// A count, then the bytes without a terminator.
inline void AppendString(Bytes& bytes, const std::string& text)
{
    AppendInt(bytes, static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// The messages of a log file without their time stamps; a message that ends
// in a line break leaves an empty line. None when there is no log.
inline std::vector<std::string> LogMessages(const std::string& path)
{
    std::vector<std::string> lines;
    const std::string text = TempFolder::ReadText(path);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t stamp = line.find(":  ");
        if (stamp != std::string::npos && line.find_first_not_of("-0123456789") == stamp)
            line = line.substr(stamp + 3);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Whether the file can be opened with no sharing at all, as it cannot while
// anyone holds it open.
inline bool NobodyHolds(const std::string& path)
{
    const HANDLE alone =
        ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (alone == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(alone);
    return true;
}

}  // namespace testfiles
