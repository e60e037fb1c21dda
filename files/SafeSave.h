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

    // Whether the file a save replaces is kept as the one earlier
    // generation, "<file>.old", itself replaced by the next save's.
    enum Generations { kReplaceOnly, kKeepEarlier };

    // The temporary names beside the target, index 0 to kTemporaryNames - 1:
    // "<file>.new", then "<file>.new2", "<file>.new3" ...
    static std::string TemporaryPathFor(const std::string& fullPath, int index = 0);
    static std::string EarlierPathFor(const std::string& fullPath) { return fullPath + ".old"; }

    // Calls write(archive) on an archive of a temporary file, then puts the
    // finished file in place. Throws what the archive throws, or
    // CArchiveError("file write failed") when the file could not be
    // completed or put in place; the old file is then untouched and the
    // failure is logged with the file and the system's error, once for
    // each kind of failure in a row, and the success after it. Every level
    // of the file's folder that has gone is made again first.
    //
    // Kept as the earlier generation, the old file is linked (or, on a disk
    // without links, copied whole under a temporary name) to "<file>.old"
    // once the new content is on the disk, so the file's own name always
    // holds a whole file.
    static void Write(const std::string& fullPath, const std::function<void(COutArchive&)>& write,
                      Generations generations = kReplaceOnly);

    // Puts a copy of the file, or the folder standing in its place, under
    // the other name, replacing what was there; the file stays. False,
    // logged, when nothing could be put there.
    static bool KeepAside(const std::string& fullPath, const std::string& asidePath);

    // Keeps a copy of a file that could not be read, before anything
    // replaces it, under a name no copy had before:
    // "<file>.damaged-<date>-<time>", the local time it was kept. Only the
    // newest kKeptCopies of a file stay. The name kept under, or empty,
    // logged, when nothing could be kept.
    static const int kKeptCopies = 3;
    static constexpr const char* kKeptAsideMark = ".damaged-";
    static std::string KeepAsideCopy(const std::string& fullPath);

    // Removes what stopped saves left under every temporary name beside the
    // file, the earlier generation's included. A save clears only the names up to the first it can use, so a
    // later name a killed save took would stay for good (and keep the
    // folder from being removed): this runs after every save that succeeds,
    // and at start for each file the program saves.
    static void RemoveTemporaries(const std::string& fullPath);
};
