#pragma once

#include "files/Archive.h"

#include <string>

// Writes a file through an output archive so that, whatever happens on the
// way (a full disk, a failed write, the program killed in the middle), the
// file holds either its old content or the whole new one: the new content
// goes to a file beside it, which replaces the old one only once complete.
class CSafeSave
{
public:
    // The file beside the target that takes the new content first.
    static std::string TemporaryPathFor(const std::string& fullPath);

    // Calls write(archive) on an archive of the temporary file, then puts the
    // finished file in place. Throws what the archive throws, or
    // CArchiveError("file write failed") when the file could not be
    // completed or put in place; the old file is then untouched.
    template <typename Writer>
    static void Write(const std::string& fullPath, Writer write)
    {
        const std::string temporary = TemporaryPathFor(fullPath);
        try {
            COutArchive archive(temporary, fullPath);
            write(archive);
            Finish(archive);
        } catch (...) {
            Discard(temporary);
            throw;
        }
        Replace(temporary, fullPath);
    }

private:
    static void Finish(COutArchive& archive);
    static void Discard(const std::string& temporary);
    static void Replace(const std::string& temporary, const std::string& fullPath);
};
