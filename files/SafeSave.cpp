#include "files/SafeSave.h"

#include "base/FileManager.h"
#include "base/Log.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <map>
#include <vector>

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

// The file's folder, every level of it made again when it has gone (a save
// folder, or the whole album folder, deleted while the program runs would
// otherwise lose every later save).
void MakeFolderOf(const std::string& fullPath)
{
    const size_t end = fullPath.find_last_of("\\/");
    if (end == std::string::npos || end == 0)
        return;
    const std::string folder = fullPath.substr(0, end);
    if (::GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    if (CFileManager::MakeFolders(folder))
        WriteLog("CSafeSave::Write: folder %s made again", folder.c_str());
}

// By file, the error its last failed save was logged with: a save retried
// on a schedule logs each kind of failure once, and the success after.
std::map<std::string, DWORD>& LoggedFailures()
{
    static std::map<std::string, DWORD> failures;
    return failures;
}

void LogFailure(const std::string& fullPath, DWORD error)
{
    auto& failures = LoggedFailures();
    const auto logged = failures.find(fullPath);
    if (logged != failures.end() && logged->second == error)
        return;
    failures[fullPath] = error;
    WriteLog("CSafeSave::Write: %s not saved, error %lu", fullPath.c_str(), static_cast<unsigned long>(error));
}

void LogSuccess(const std::string& fullPath)
{
    if (LoggedFailures().erase(fullPath) != 0)
        WriteLog("CSafeSave::Write: %s saved again", fullPath.c_str());
}

// "YYYYMMDD-HHMMSS"
const size_t kStampLength = 15;

// The names of the copies kept aside beside the file, oldest first: the
// name's stamp is the time it was made.
std::vector<std::string> KeptCopies(const std::string& fullPath)
{
    std::vector<std::string> copies;
    const size_t slash = fullPath.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((fullPath + CSafeSave::kKeptAsideMark + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return copies;
    do {
        const std::string name = found.cFileName;
        // A copy stopped before it was whole is no copy.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".new") != 0)
            copies.push_back(folder + name);
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    // By stamp, then by the number a copy made in the same second takes.
    const size_t stampEnd = fullPath.size() + std::string(CSafeSave::kKeptAsideMark).size() + kStampLength;
    const auto order = [stampEnd](const std::string& name) {
        const std::string number = name.size() > stampEnd + 1 ? name.substr(stampEnd + 1) : std::string("0");
        return std::make_pair(name.substr(0, stampEnd), std::atoi(number.c_str()));
    };
    std::sort(copies.begin(), copies.end(),
              [&order](const std::string& a, const std::string& b) { return order(a) < order(b); });
    return copies;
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
        LogFailure(fullPath, error);
        ::DeleteFileA(temporary.c_str());
        throw;
    }
    LogSuccess(fullPath);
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

std::string CSafeSave::KeepAsideCopy(const std::string& fullPath)
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    // Never a name a copy had: a second copy in the same second takes a
    // number after the stamp, one more than the newest copy's, which is
    // always among those kept; nor the name of any copy there is (a clock
    // put back).
    const std::string stamped = fullPath + kKeptAsideMark + stamp;
    const auto named = [&stamped](int number) {
        return number < 2 ? stamped : stamped + "-" + std::to_string(number);
    };
    const std::vector<std::string> before = KeptCopies(fullPath);
    int number = 0;
    if (!before.empty() && before.back().compare(0, stamped.size(), stamped) == 0)
        number = before.back().size() > stamped.size() + 1 ? std::atoi(before.back().c_str() + stamped.size() + 1) + 1 : 2;
    std::string aside = named(number);
    while (::GetFileAttributesA(aside.c_str()) != INVALID_FILE_ATTRIBUTES)
        aside = named(number = std::max(number, 1) + 1);
    if (!KeepAside(fullPath, aside))
        return std::string();
    std::vector<std::string> copies = KeptCopies(fullPath);
    while (copies.size() > static_cast<size_t>(kKeptCopies)) {
        const std::string oldest = copies.front();
        copies.erase(copies.begin());
        const DWORD attributes = ::GetFileAttributesA(oldest.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        ::DeleteFileA(oldest.c_str());
    }
    return aside;
}
