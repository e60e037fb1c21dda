#pragma once

#include "pages/PageHistory.h"

#include <string>

// A page's undo history kept on disk beside its page file, as
// "<page file>.undo", so that a change (a cleared page, a removed sticker)
// can still be undone the next day. It is written with each save of the
// page and read when the page is first built; it holds the page it leads
// to, and is taken only when that is the page its file shows.
//
// The file is outside input: a damaged, foreign or missing one means no
// history, never a damaged page.
//
// Its form is in PageFile.h, beside the page file's.
class CPageHistoryFile
{
public:
    static std::string PathFor(const std::string& pageFilePath) { return pageFilePath + ".undo"; }

    // Written whole or not at all (CSafeSave). False, logged, on failure.
    static bool Write(const std::string& fullPath, const CPageHistory& history);
    // Replaces the history with the one the file holds when that leads to
    // this page; otherwise, or when the file is missing or damaged, it
    // changes nothing and gives false.
    static bool Read(const std::string& fullPath, const CStickerRecords& page, CPageHistory& history);
    // What a save cut short left beside the file.
    static void RemoveTemporaries(const std::string& fullPath);
};
