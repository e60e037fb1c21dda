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
        std::string path = CSafeSave::TemporaryPathFor(fullPath, index);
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

// The file's folder, made again when it has gone (a save folder deleted
// while the program runs would otherwise lose every later save).
void MakeFolderOf(const std::string& fullPath)
{
    const size_t end = fullPath.find_last_of("\\/");
    if (end == std::string::npos || end == 0)
        return;
    const std::string folder = fullPath.substr(0, end);
    if (::GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    if (::CreateDirectoryA(folder.c_str(), nullptr))
        WriteLog("CSafeSave::Write: folder %s made again", folder.c_str());
}

// A whole copy of the file under the name: a link where the disk has them,
// otherwise a copy that takes the name only once it is complete.
bool PlaceCopy(const std::string& fullPath, const std::string& copyPath)
{
    RemoveLeftover(copyPath);
    if (::CreateHardLinkA(copyPath.c_str(), fullPath.c_str(), nullptr))
        return true;
    const std::string partial = copyPath + ".new";
    RemoveLeftover(partial);
    if (::CopyFileA(fullPath.c_str(), partial.c_str(), FALSE) &&
        ::MoveFileExA(partial.c_str(), copyPath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    ::DeleteFileA(partial.c_str());
    return false;
}

void KeepEarlier(const std::string& fullPath)
{
    const DWORD attributes = ::GetFileAttributesA(fullPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    const std::string earlier = CSafeSave::EarlierPathFor(fullPath);
    if (!PlaceCopy(fullPath, earlier))
        WriteLog("CSafeSave::Write: %s not kept, error %lu", earlier.c_str(), static_cast<unsigned long>(::GetLastError()));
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

void CSafeSave::Write(const std::string& fullPath, const std::function<void(COutArchive&)>& write,
                      Generations generations)
{
    MakeFolderOf(fullPath);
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
        if (generations == kKeepEarlier)
            KeepEarlier(fullPath);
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
    // A copy of the earlier generation stopped before it was whole.
    RemoveLeftover(EarlierPathFor(fullPath) + ".new");
}

bool CSafeSave::KeepAside(const std::string& fullPath, const std::string& asidePath)
{
    const DWORD attributes = ::GetFileAttributesA(fullPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    bool kept = false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A folder cannot be copied like a file, and no save can replace
        // it: it moves aside whole.
        RemoveLeftover(asidePath);
        kept = ::MoveFileExA(fullPath.c_str(), asidePath.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    } else {
        kept = PlaceCopy(fullPath, asidePath);
    }
    if (!kept)
        WriteLog("CSafeSave::KeepAside: %s not kept as %s, error %lu", fullPath.c_str(), asidePath.c_str(),
                 static_cast<unsigned long>(::GetLastError()));
    return kept;
}
