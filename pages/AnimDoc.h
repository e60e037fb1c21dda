#pragma once

#include "pages/AnimDocBase.h"
#include "pages/Catalogue.h"
#include "pages/PageHistory.h"
#include "pages/PageSelector.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The album's page document: which of the three pages is shown and its page
// file. Leaving a page always writes its file first; showing a page builds it
// from its background, the four corner pieces and its page file.
//
// A page whose file could not be written is kept in memory, shown from there
// when the child turns back to it, and written again at every later save
// until a save succeeds: nothing the child made is lost while the program
// runs, whatever the disk does. What still waits at the end is written to a
// rescue place (CPageRescue) and taken back at the next start.
//
// A page is written only when it differs from what its file holds: a page
// only looked at keeps its file byte for byte, whoever wrote it and however
// damaged it is. Each save keeps the file it replaces as "<file>.old"; a
// page file that gives no sticker (missing, cut, not a page file, or one
// that cannot be read now) gives way to that one, unless the page was read
// this run, when it comes from memory. A file that could not be read is
// never written over: one that cannot be read now (held by another program,
// locked) waits until it can, and any unreadable file the child's changes
// replace is first kept aside (CSafeSave::KeepAsideCopy).
class CAnimDoc : public CAnimDocBase
{
public:
    enum Direction { kPrevious = 0, kNext = 1, kSame = 2 };

    CAnimDoc() = default;
    ~CAnimDoc() override;
    CAnimDoc(const CAnimDoc&) = delete;
    CAnimDoc& operator=(const CAnimDoc&) = delete;

    // Gives the page its background and corner pieces (none when no table).
    // A background that cannot be read is replaced by a plain pale one of
    // the page's size. False, with no background, when the view refused it.
    bool LoadPageContent(HWND window, const char* backgroundName, const CornerPieceRecord* cornerTable);

    // Saves the page, then shows the previous, the next or the same page.
    // A page the view cannot take is not shown: the page being left is
    // built again and stays.
    void SwitchPage(int direction);
    void SavePage();
    void LoadPage();
    enum SaveResult { kWritten, kNothingToWrite, kSaveFailed };
    // The save made soon after a change, and its retries: every page that
    // differs from its file is written, the current one as its last
    // complete change left it (a sticker still carried from the palette is
    // not on it, a peeled one is where it was peeled from), and no step is
    // made. A current page whose file could not be read when shown is read
    // again, and shown from its file when the child has not changed it,
    // only when rebuilding is allowed (nothing carried or held). Failed when
    // a page still waits to be written or read.
    SaveResult SaveChangedPage(bool mayRebuild = true);
    // Writes every page still waiting to a rescue place (CPageRescue), at
    // the program's end; false when one could not be written anywhere.
    bool RescueWaitingPages();
    // At start, before any page is read: a rescued page newer than its page
    // file becomes the page file, the file it replaces kept as its earlier
    // generation. An older one is left where it is.
    static void TakeBackRescuedPages();
    // How long a page file that cannot be read now is waited for when its
    // page is shown: the pauses between the tries (about 2 s in all).
    static void SetReadRetryPauses(const std::vector<DWORD>& pauses);
    // Counts every change that made a step, undo and redo included.
    uint32_t ChangeCount() const { return m_changeCount; }
    // The change count at which the current page was last known to be on
    // disk: read from its file, written, or found unchanged at a save.
    uint32_t SavedChangeCount() const { return m_savedChangeCount; }

    // The page file: a tag, a version and one record per sticker, bottom
    // first. Writing replaces the file only once the new one is complete.
    bool WriteSprites(const std::string& fullPath);
    bool ReadSprites(const std::string& fullPath);
    // Clears what saves stopped before they ended left beside every page
    // file; the page files themselves stay as they are.
    static void RemoveSaveTemporaries();

    // Whether the page has stickers that are in memory only.
    bool IsUnsaved(int32_t page) const { return m_files[page].waiting; }

    // One step of reading ahead, for the loop's idle moments once the album
    // is open: the pictures of the stickers on the pages not shown then are
    // read into the shared images, with a flipped one's mirrored form, so
    // that the first turn to such a page finds them as a turn to a page
    // shown before does. A step reads one page's records or one picture
    // (about a third of a millisecond), so input waits little for it. False,
    // doing nothing, once everything is read.
    bool ReadAheadStep();

    // Undo and redo on the current page, whose history lasts while the
    // program runs. Undo is false, changing nothing, with nothing to undo; a
    // redo that would bring the page's sprites over the limit is refused.
    enum RedoResult { kNothingToRedo, kRedone, kRedoRefused };
    bool Undo();
    RedoResult Redo(int32_t spriteLimit);
    // Makes a step of the change when the stickers' records changed.
    bool StickersChanged() override;
    const CPageHistory& CurrentHistory() const { return m_histories[g_pageSelector.CurrentPage()]; }

private:
    std::string CurrentPageFilePath() const;
    bool BuildCurrentPage();
    CStickerRecords CurrentRecords();
    // What reading a page file found.
    struct PageRead
    {
        bool exists = false;
        // It is there but could not be read now; the system's error.
        bool notNow = false;
        DWORD error = ERROR_SUCCESS;
        bool header = false;
        // Some of it could not be read: its end cut inside a record, a
        // record with no sticker's number, or no header.
        bool damaged = false;
        size_t stickers = 0;
        // The one rule of a file that gives no sticker: the page then comes
        // from memory or from the earlier generation.
        bool GivesWay() const { return notNow || !header || (damaged && stickers == 0); }
    };
    PageRead ReadPageFile(const std::string& fullPath);
    // The same, tried again while the file cannot be read now, with the
    // pauses set.
    PageRead ReadPageFileWithRetries(const std::string& fullPath);
    // Shows the current page from its file, from memory or from its earlier
    // generation, and notes what its file holds.
    void ShowCurrentPageFromDisk(bool retry);
    // Whether the file was unread when its page was shown; the result of
    // reading it again.
    SaveResult ReadUnreadCurrentPage();
    // Every page that differs from its file written, the current one with
    // these records.
    SaveResult SaveEveryPage(const CStickerRecords& current, bool mayRebuild);
    bool AnythingWaits() const;
    // Reads the file's records, handing each to take, which answers whether
    // the page keeps it (a kept one counts as a sticker).
    static PageRead ReadPageFile(const std::string& fullPath,
                                 const std::function<bool(const CStickerRecord&)>& take);
    // A sticker of the page from its record; none when no sticker has its
    // number. One whose picture cannot be read is kept unshown.
    CSprite* AddStickerFromRecord(const CStickerRecord& record);
    void ShowRecords(const CStickerRecords& records);
    SaveResult SaveRecords(int32_t page, const CStickerRecords& records);
    void Wait(int32_t page, const CStickerRecords& records);
    static bool WritePageFile(const std::string& fullPath, const CStickerRecords& records, bool keepEarlier);
    CPageHistory& History() { return m_histories[g_pageSelector.CurrentPage()]; }

    CPageHistory m_histories[kPageCount];

    // The window that takes the backgrounds: the main window, from the
    // first page built at start-up on.
    HWND m_hWindow = nullptr;
    // By page index, the one record of what its file holds and what of the
    // page waits to be written.
    struct PageFile
    {
        // What the file holds; for a file that gave way, what the page was
        // shown with.
        bool known = false;
        CStickerRecords records;
        // Damaged: kept aside before the first save replaces it.
        bool keepAside = false;
        // There was a file: one that has gone since is written again.
        bool existed = false;
        // The file could not be read when the page was shown: nothing is
        // known of what it holds, and no save replaces it before it has
        // been read and kept aside.
        bool unread = false;
        // The page's save failed: these records wait to be written.
        bool waiting = false;
        CStickerRecords waitingRecords;
        // Where the page was rescued to this run (the end of the session
        // was asked for, then called off): gone once the page is saved.
        std::string rescued;
    };
    // Whether the page's file already holds these records.
    bool IsOnDisk(int32_t page, const CStickerRecords& records) const;
    PageFile m_files[kPageCount];
    // The records of a page the current one is not, as its file (or the
    // memory that stands in for it) holds them now; none when unreadable.
    CStickerRecords OtherPageRecords(int32_t page) const;
    // Reads the record's picture and its mirrored form when flipped; false
    // when both were there already.
    static bool ReadAheadPicture(const CStickerRecord& record);
    // What is left to read ahead: the pages whose records are yet to be
    // listed, then the records listed.
    bool m_bReadAheadListed = false;
    std::vector<int32_t> m_readAheadPages;
    CStickerRecords m_readAheadRecords;
    uint32_t m_changeCount = 0;
    uint32_t m_savedChangeCount = 0;
};
