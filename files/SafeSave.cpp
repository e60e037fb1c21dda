#include "files/SafeSave.h"

#include "base/Log.h"

#include <windows.h>

namespace {

// Clears what a save that was stopped may have left under the name.
void RemoveLeftover(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::RemoveDirectoryA(path.c_str());
        return;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    ::DeleteFileA(path.c_str());
}

// Whether a file of that name can be made; the system's error when not.
bool CanCreate(const std::string& path, DWORD& error)
{
    HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return false;
    }
    ::CloseHandle(handle);
    return true;
}

// The first temporary name that can take the new content; the first name
// (whose opening then fails in the archive) when none can.
std::string UsableTemporaryPath(const std::string& fullPath, DWORD& error)
{
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index) {
        const std::string path = CSafeSave::TemporaryPathFor(fullPath, index);
        RemoveLeftover(path);
        if (CanCreate(path, error))
            return path;
    }
    return CSafeSave::TemporaryPathFor(fullPath);
}

// The stream's close writes out what it still buffers; the flush then puts
// the bytes on the disk, which the write-through flag of the rename does not
// do everywhere: a power cut after the rename must not leave an empty file.
void Finish(COutArchive& archive, const std::string& temporary, DWORD& error)
{
    archive.close();
    if (archive.fail()) {
        error = ::GetLastError();
        throw CArchiveError(kArchiveWriteFailed);
    }
    HANDLE handle = ::CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool flushed = handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(handle);
    if (!flushed)
        error = ::GetLastError();
    if (handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle);
    if (!flushed)
        throw CArchiveError(kArchiveWriteFailed);
}

void Replace(const std::string& temporary, const std::string& fullPath, DWORD& error)
{
    if (!::MoveFileExA(temporary.c_str(), fullPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ::GetLastError();
        throw CArchiveError(kArchiveWriteFailed);
    }
}

}  // namespace

std::string CSafeSave::TemporaryPathFor(const std::string& fullPath, int index)
{
    return fullPath + ".new" + (index == 0 ? std::string() : std::to_string(index + 1));
}

void CSafeSave::Write(const std::string& fullPath, const std::function<void(COutArchive&)>& write)
{
    DWORD error = ERROR_SUCCESS;
    const std::string temporary = UsableTemporaryPath(fullPath, error);
    try {
        COutArchive archive(temporary, fullPath);
        error = ERROR_SUCCESS;
        try {
            write(archive);
        } catch (...) {
            error = ::GetLastError();
            throw;
        }
        Finish(archive, temporary, error);
        Replace(temporary, fullPath, error);
    } catch (...) {
        WriteLog("CSafeSave::Write: %s not saved, error %lu", fullPath.c_str(), static_cast<unsigned long>(error));
        ::DeleteFileA(temporary.c_str());
        throw;
    }
    RemoveTemporaries(fullPath);
}

void CSafeSave::RemoveTemporaries(const std::string& fullPath)
{
    for (int index = 0; index < kTemporaryNames; ++index)
        RemoveLeftover(TemporaryPathFor(fullPath, index));
}
