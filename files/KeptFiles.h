#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <unordered_map>

// Data files opened for reading before their reader comes for them. The
// start-up check opens every data file to see that it can be read; rather
// than closing each at once and having the reader open it again moments
// later, it keeps the handles here, and the first reader of a file takes
// its handle instead of opening the file a second time. Every open is a
// round trip to the system, and a start opens hundreds of files.
//
// A kept handle is what CFile::OpenRead would have opened: read access,
// shared for reading only, at the file's start. Held, the file cannot be
// written, renamed or deleted under the album; it is read as it was checked.
class CKeptFiles
{
public:
    CKeptFiles() = default;
    // Closes every handle no reader took.
    ~CKeptFiles();
    CKeptFiles(const CKeptFiles&) = delete;
    CKeptFiles& operator=(const CKeptFiles&) = delete;

    // Keeps the handle for the file of this full path; a handle already
    // kept for it is closed.
    void Keep(const std::string& path, HANDLE handle);
    // The kept handle of that full path, now the caller's to close; none
    // (INVALID_HANDLE_VALUE) when nothing is kept for it.
    HANDLE Take(const std::string& path);
    // Hands every kept handle over to the other table.
    void MoveInto(CKeptFiles& other);
    void CloseAll();
    size_t Count() const;

private:
    mutable std::mutex m_lock;
    std::unordered_map<std::string, HANDLE> m_handles;
};

// The process's own, which CFile::OpenRead takes from.
extern CKeptFiles g_keptFiles;
