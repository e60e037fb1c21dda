#include "files/SafeSave.h"

#include <windows.h>

std::string CSafeSave::TemporaryPathFor(const std::string& fullPath)
{
    return fullPath + ".new";
}

void CSafeSave::Finish(COutArchive& archive)
{
    // Closing writes out what the stream still buffers; a failure there is a
    // file that was not completed.
    archive.close();
    if (archive.fail())
        throw CArchiveError(kArchiveWriteFailed);
}

void CSafeSave::Discard(const std::string& temporary)
{
    ::DeleteFileA(temporary.c_str());
}

void CSafeSave::Replace(const std::string& temporary, const std::string& fullPath)
{
    if (!::MoveFileExA(temporary.c_str(), fullPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        Discard(temporary);
        throw CArchiveError(kArchiveWriteFailed);
    }
}
