#pragma once

#include "pages/AnimDocBase.h"

#include <map>
#include <string>
#include <vector>

// The album's page document: which of the three pages is shown and its page
// file. Leaving a page always writes its file first; showing a page builds it
// from its background, the four corner pieces and its page file.
//
// A page whose file could not be written is kept in memory, shown from there
// when the child turns back to it, and written again at every later save
// until a save succeeds: nothing the child made is lost while the program
// runs, whatever the disk does.
class CAnimDoc : public CAnimDocBase
{
public:
    static const int32_t kPageFileVersion = 512;

    enum Direction { kPrevious = 0, kNext = 1, kSame = 2 };

    CAnimDoc() = default;
    ~CAnimDoc() override;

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

    // The page file: a tag, a version and one record per sticker, bottom
    // first. Writing replaces the file only once the new one is complete.
    bool WriteSprites(const std::string& fullPath);
    bool ReadSprites(const std::string& fullPath);

    // Whether the page has stickers that are in memory only.
    bool IsUnsaved(int32_t page) const { return m_unsaved.count(page) != 0; }

private:
    // A sticker as its page file record holds it.
    struct Record
    {
        int32_t number;
        POINT position;
        int32_t layer;
        bool flipped;
    };
    using Records = std::vector<Record>;

    std::string CurrentPageFilePath() const;
    bool BuildCurrentPage();
    Records CurrentRecords();
    void AddSticker(const Record& record);
    void SaveRecords(int32_t page, const Records& records);
    static bool WritePageFile(const std::string& fullPath, const Records& records);

    // The window that takes the backgrounds: the main window, from the
    // first page built at start-up on.
    HWND m_hWindow = nullptr;
    // By page index, the stickers of each page whose last save failed.
    std::map<int32_t, Records> m_unsaved;
};
