/*
 * Tries numbered names in turn until one can be created, then writes the data in pieces and
 * flushes it. Only a taken name leads to the next one; other failures end the attempt with a log
 * line and an empty path.
 */
#include "files/NewFile.h"

#include "base/Log.h"

#include <windows.h>

namespace {

// The largest piece given to one WriteFile.
const std::size_t kWritePiece = 1u << 20;

// Whether making the file failed only because the name is taken: by a file,
// or by a folder, which the system answers with a refusal.
bool IsTaken(const std::string& path, DWORD error)
{
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        return true;
    // A refusal alone may also mean that the folder cannot be written to, where further names
    // would not help, so something must exist under the name.
    return error == ERROR_ACCESS_DENIED && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteWhole(HANDLE file, const void* data, std::size_t size)
{
    const BYTE* at = static_cast<const BYTE*>(data);
    while (size > 0) {
        // The size is limited before the cast, so one too large for a DWORD is not cut off. 2.5
        // MiB goes out as 1, 1 and 0.5 MiB.
        const DWORD piece = static_cast<DWORD>(size < kWritePiece ? size : kWritePiece);
        DWORD written = 0;
        if (!::WriteFile(file, at, piece, &written, nullptr) || written != piece)
            return false;
        at += piece;
        size -= piece;
    }
    // With size 0 the loop is skipped and the empty file is still flushed.
    return ::FlushFileBuffers(file) != FALSE;
}

}  // namespace

std::string CNewFile::NameFor(const std::string& stem, int copy, const std::string& extension)
{
    if (copy <= 1)
        return stem + extension;
    return stem + " (" + std::to_string(copy) + ")" + extension;
}

std::string CNewFile::Write(const std::string& folder, const std::string& stem, const std::string& extension,
                            const void* data, std::size_t size)
{
    for (int copy = 1; copy <= kMaxNames; ++copy) {
        std::string path = folder + "\\" + NameFor(stem, copy, extension);
        const HANDLE file =
            ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // Fetched before IsTaken, whose attribute query can overwrite the last error.
            const DWORD error = ::GetLastError();
            if (IsTaken(path, error))
                continue;
            WriteLog("CNewFile::Write: %s could not be made (error %lu)", path.c_str(),
                     static_cast<unsigned long>(error));
            return {};
        }
        const bool whole = WriteWhole(file, data, size);
        const DWORD error = whole ? 0 : ::GetLastError();
        // Closed before the deletion below, which the system would refuse while this unshared
        // handle is open.
        const bool closed = ::CloseHandle(file) != FALSE;
        if (whole && closed)
            return path;
        ::DeleteFileA(path.c_str());
        WriteLog("CNewFile::Write: %s could not be written (error %lu)", path.c_str(),
                 static_cast<unsigned long>(error));
        return {};
    }
    WriteLog("CNewFile::Write: every name for %s in %s is taken", stem.c_str(), folder.c_str());
    return {};
}
