#pragma once

#include "pages/AnimDocBase.h"
#include "pages/Catalogue.h"
#include "pages/PageHistory.h"
#include "pages/PageSelector.h"

#include <string>

// The album's page document: which of the three pages is shown and its page
// file. Leaving a page always writes its file first; showing a page builds it
// from its background, the four corner pieces and its page file.
class CAnimDoc : public CAnimDocBase
{
public:
    static const int32_t kPageFileVersion = 512;

    enum Direction { kPrevious = 0, kNext = 1, kSame = 2 };

    CAnimDoc() = default;
    ~CAnimDoc() override;

    // Gives the page its background and corner pieces (none when no table).
    // False, with the page unchanged, when the background cannot be read.
    bool LoadPageContent(HWND window, const char* backgroundName, const CornerPieceRecord* cornerTable);

    // Saves the page, then shows the previous, the next or the same page.
    void SwitchPage(int direction);
    void SavePage();
    void LoadPage();

    // The page file: a tag, a version and one record per sticker, bottom
    // first. Writing replaces the file only once the new one is complete.
    bool WriteSprites(const std::string& fullPath);
    bool ReadSprites(const std::string& fullPath);

    // Undo and redo on the current page, whose history lasts while the
    // program runs. Undo is false, changing nothing, with nothing to undo; a
    // redo that would bring the page's sprites over the limit is refused.
    enum RedoResult { kNothingToRedo, kRedone, kRedoRefused };
    bool Undo();
    RedoResult Redo(int32_t spriteLimit);
    // The page back as its history last saw it: a sticker carried since
    // goes back where it was peeled, or away when it was new.
    void RevertToLastStep();
    // Makes a step of the change when the stickers' records changed.
    void StickersChanged() override;
    const CPageHistory& CurrentHistory() const { return m_histories[g_pageSelector.CurrentPage()]; }

private:
    std::string CurrentPageFilePath() const;
    CStickerRecords TakeRecords();
    void ShowRecords(const CStickerRecords& records);
    CSprite* AddStickerFromRecord(int32_t number, int32_t x, int32_t y, bool flipped);
    CPageHistory& History() { return m_histories[g_pageSelector.CurrentPage()]; }

    CPageHistory m_histories[kPageCount];

    // The window that takes the backgrounds: the main window, from the
    // first page built at start-up on.
    HWND m_hWindow = nullptr;
};
