/*
 * Saves a page's history through the safe-save helper and reads it back only when it fits the
 * page. Both ways turn an exception into a logged false, so the caller can go on without a
 * history. Reading fills a separate object first and hands it over as the last step, which leaves
 * the caller's history untouched when something fails before that.
 */
#include "pages/PageHistoryFile.h"

#include "base/Log.h"
#include "files/Archive.h"
#include "files/SafeSave.h"
#include "pages/Catalogue.h"
#include "pages/PageFile.h"

#include <windows.h>

#include <utility>

bool CPageHistoryFile::Write(const std::string& fullPath, const CPageHistory& history)
{
    try {
        CSafeSave::Write(fullPath, [&history](COutArchive& archive) { WriteHistoryRecords(archive, history); });
    } catch (...) {
        WriteLog("CPageHistoryFile::Write: %s could not be written", fullPath.c_str());
        return false;
    }
    return true;
}

bool CPageHistoryFile::Read(const std::string& fullPath, const CStickerRecords& page, CPageHistory& history)
{
    // A file that is not found ends here without a log line, unlike one that fails to read.
    if (::GetFileAttributesA(fullPath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    try {
        CInArchive archive(fullPath);
        // A step to undo is a page the album showed: every sticker in it is
        // one it knows.
        CPageHistory stored = ReadHistoryRecords(
            archive, [](const CStickerRecord& record) { return StickerImageName(record.number) != nullptr; });
        // Layers do not count in this comparison, so a page whose stickers were only renumbered
        // keeps its history.
        if (!IsSamePage(stored.Current(), page)) {
            WriteLog("CPageHistoryFile::Read: %s belongs to another state of the page, it is not used",
                     fullPath.c_str());
            return false;
        }
        history = std::move(stored);
        return true;
    } catch (...) {
        WriteLog("CPageHistoryFile::Read: %s cannot be read, the page has no history", fullPath.c_str());
        return false;
    }
}

void CPageHistoryFile::RemoveTemporaries(const std::string& fullPath)
{
    CSafeSave::RemoveTemporaries(fullPath);
}
