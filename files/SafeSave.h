#pragma once

#include "files/Archive.h"

#include <functional>
#include <string>

// Writes a file through an output archive so that, whatever happens on the
// way (a full disk, a failed write, the program killed in the middle), the
// file holds either its old content or the whole new one: the new content
// goes to a temporary file beside it, which is flushed to the disk and then
// replaces the old one.
//
// Whatever an earlier save left under the temporary name (a whole or cut
// file, a read-only one, an empty folder) is removed first; when the name
// still cannot be used, the next of a few other names beside the file is.
class CSafeSave
{
public:
    static const int kTemporaryNames = 4;

    // The temporary names beside the target, index 0 to kTemporaryNames - 1:
    // "<file>.new", then "<file>.new2", "<file>.new3" ...
    static std::string TemporaryPathFor(const std::string& fullPath, int index = 0);

    // Calls write(archive) on an archive of a temporary file, then puts the
    // finished file in place. Throws what the archive throws, or
    // CArchiveError("file write failed") when the file could not be
    // completed or put in place; the old file is then untouched and the
    // failure is logged with the file and the system's error.
    static void Write(const std::string& fullPath, const std::function<void(COutArchive&)>& write);

    // Removes what stopped saves left under every temporary name beside the
    // file. A save clears only the names up to the first it can use, so a
    // later name a killed save took would stay for good (and keep the
    // folder from being removed): this runs after every save that succeeds,
    // and at start for each file the program saves.
    static void RemoveTemporaries(const std::string& fullPath);
};
