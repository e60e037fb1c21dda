#include "pages/AnimDoc.h"

#include "files/File.h"
#include "files/SafeSave.h"
#include "graphics/ImageFixtures.h"
#include "pages/Catalogue.h"
#include "pages/PageSelector.h"
#include "support/FileManager.h"
#include "view/AnimView.h"

#include "controls/CursorSet.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using fixtures::Bytes;

// The sticker numbers whose images exist in the test's data folder.
const int kSticker0 = 0;    // s0101, 6 x 4
const int kSticker2 = 2;    // s0103, 5 x 5
const int kSticker3 = 3;    // s0104, 4 x 4
const int kSticker29 = 29;  // s0202, 5 x 5

Bytes PageFile(std::initializer_list<std::vector<int32_t>> records, const char* tag = "PLAKORA2",
               int32_t version = 512)
{
    Bytes bytes;
    testfiles::AppendString(bytes, tag);
    testfiles::AppendInt(bytes, version);
    for (const auto& record : records)
        for (int32_t v : record)
            testfiles::AppendInt(bytes, v);
    return bytes;
}

// The page view, but one that refuses the next few backgrounds, as a view
// that cannot make its buffer does.
class RefusingView : public CAnimView
{
public:
    bool NewBackground(HWND window, CPackedDIB* background) override
    {
        if (refusals > 0) {
            --refusals;
            return false;
        }
        return CAnimView::NewBackground(window, background);
    }

    int refusals = 0;
};

// A program folder with the three backgrounds, the corner image and a few
// sticker images, a view linked to a document, and page 1 current.
class AnimDocTest : public fixtures::LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        g_programFolder = m_folder.Path();
        ::CreateDirectoryA(m_folder.PathOf("data2").c_str(), nullptr);
        ::CreateDirectoryA(m_folder.PathOf("save2").c_str(), nullptr);
        for (int page = 0; page < kPageCount; ++page)
            WriteData(BackgroundName(page), fixtures::PackedFile(40, 30, [page](LONG, LONG) { return 0x101010u * (page + 1); }));
        WriteData("\\data2\\m0002.dat", fixtures::PackedFile(32, 8, [](LONG x, LONG) {
                      return x % 8 < 4 ? fixtures::kWhite : fixtures::kMagenta;
                  }));
        WriteSticker(kSticker0, 6, 4);
        WriteSticker(kSticker2, 5, 5);
        WriteSticker(kSticker3, 4, 4);
        WriteSticker(kSticker29, 5, 5);
        while (g_pageSelector.CurrentPage() != 1)
            g_pageSelector.NextPage();
        m_view.SetDocument(&m_doc);
        m_view.SetCursorSet(&g_cursorSet);
        m_doc.SetView(&m_view);
    }

    void TearDown() override
    {
        g_programFolder.clear();
        LoggedTest::TearDown();
    }

    void WriteData(const char* name, const Bytes& bytes) { TempFolder::WriteBytes(m_folder.Path() + name, bytes); }
    void WriteSticker(int number, LONG width, LONG height)
    {
        WriteData(StickerImageName(number), fixtures::PackedFile(width, height, [number](LONG x, LONG y) {
                      return x == 0 && y == 0 ? fixtures::kMagenta : 0x00200000u + static_cast<DWORD>(number);
                  }));
    }

    std::string PagePath(int page) const { return CFile::MakePath(PageFileName(page)); }

    // A folder that is not empty: nothing can take or remove its name.
    static void BlockName(const std::string& path)
    {
        ::CreateDirectoryA(path.c_str(), nullptr);
        TempFolder::WriteBytes(path + "\\inside", {1});
    }

    void BuildPage() { ASSERT_TRUE(m_doc.LoadPageContent(nullptr, BackgroundName(g_pageSelector.CurrentPage()), CornerPieceTable())); }

    CSprite* Add(int number, LONG x, LONG y, bool flipped = false)
    {
        const POINT at = {x, y};
        CSprite* sprite = m_doc.AddSprite(StickerImageName(number), number, &at);
        if (sprite != nullptr)
            sprite->SetFlip(flipped);
        return sprite;
    }

    struct Sticker
    {
        int32_t number, x, y, layer;
        bool flipped;
        bool operator==(const Sticker& o) const
        {
            return number == o.number && x == o.x && y == o.y && layer == o.layer && flipped == o.flipped;
        }
    };

    // The stickers on the page, top first; corner pieces left out.
    std::vector<Sticker> Stickers()
    {
        std::vector<Sticker> stickers;
        CSpriteList& list = m_doc.GetSprites();
        for (CSprite* s = list.Last(); s != nullptr; s = list.Previous()) {
            if (s->GetLayer() >= CSprite::kNewLayer)
                stickers.insert(stickers.begin(), {s->GetNumber(), s->GetX(), s->GetY(), s->GetLayer(), s->IsFlipped()});
        }
        return stickers;
    }

    bool LoggedInOrder(const std::vector<std::string>& expected) const
    {
        const std::vector<std::string> lines = LogLines();
        size_t at = 0;
        for (const std::string& line : lines) {
            if (at < expected.size() && line == expected[at])
                ++at;
        }
        return at == expected.size();
    }

    CAnimDoc m_doc;
    RefusingView m_view;
};

TEST_F(AnimDocTest, TheWorkedExampleIsWrittenByteForByte)
{
    BuildPage();
    Add(kSticker29, 100, 200);
    Add(kSticker0, -10, 40, true);
    ASSERT_TRUE(m_doc.WriteSprites(PagePath(1)));
    const Bytes expected = PageFile({{29, 100, 200, 12, 0}, {0, -10, 40, 11, 1}});
    ASSERT_EQ(56u, expected.size());
    EXPECT_EQ(expected, TempFolder::ReadBytes(PagePath(1)));
}

TEST_F(AnimDocTest, APageWithNoStickersIsSixteenBytesAndCornerPiecesAreNeverWritten)
{
    BuildPage();
    EXPECT_EQ(4, m_doc.GetSprites().Count());
    ASSERT_TRUE(m_doc.WriteSprites(PagePath(1)));
    EXPECT_EQ(PageFile({}), TempFolder::ReadBytes(PagePath(1)));
}

TEST_F(AnimDocTest, StickersComeBackWithNumberPlaceFlipAndStackingOrder)
{
    BuildPage();
    Add(kSticker2, 3, 4);
    Add(kSticker29, 5, 6, true);
    Add(kSticker3, -2, 25);
    Add(kSticker0, 4, 5);
    const std::vector<Sticker> before = Stickers();
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(before, Stickers());
    EXPECT_EQ(8, m_doc.GetSprites().Count());
    // The file's layers run down to 11 in the last, top-most record.
    EXPECT_EQ(PageFile({{2, 3, 4, 14, 0}, {29, 5, 6, 13, 1}, {3, -2, 25, 12, 0}, {0, 4, 5, 11, 0}}),
              TempFolder::ReadBytes(PagePath(1)));
}

TEST_F(AnimDocTest, AFileIsReadUpToTheFirstRecordThatCannotBeReadWhole)
{
    const Bytes one = PageFile({{29, 1, 2, 11, 0}});
    ASSERT_EQ(36u, one.size());
    const struct {
        Bytes file;
        size_t stickers;
    } cases[] = {{one, 1}, {Bytes(one.begin(), one.end() - 1), 0}, {PageFile({}), 0},
                 {PageFile({{0, 1, 1, 12, 0}, {29, 2, 2, 11, 0}, {2, 3}}), 2}};
    for (const auto& c : cases) {
        TempFolder::WriteBytes(PagePath(1), c.file);
        ::DeleteFileA("log.txt");
        BuildPage();
        EXPECT_TRUE(m_doc.ReadSprites(PagePath(1)));
        EXPECT_EQ(c.stickers, Stickers().size()) << c.file.size();
        EXPECT_TRUE(LoggedInOrder({"CAnimDoc::ReadSprites: ***********Start Here***********",
                                   "unexpected end of file", "CAnimDoc::ReadSprites: END"}))
            << c.file.size();
    }
}

TEST_F(AnimDocTest, AFileThatIsNotAPageFileGivesNoStickersAndIsReplacedByTheNextSave)
{
    Bytes longTag = PageFile({{0, 1, 1, 11, 0}}, "PLAKORA2X");
    Bytes tagLengthNine = PageFile({{0, 1, 1, 11, 0}});
    tagLengthNine[0] = 9;
    const Bytes files[] = {PageFile({{0, 1, 1, 11, 0}}, "PLAKORA3"), longTag, tagLengthNine,
                           PageFile({{0, 1, 1, 11, 0}}, "PLAKORA2", 511), PageFile({{0, 1, 1, 11, 0}}, "PLAKORA2", 513),
                           Bytes{1, 2}};
    for (const Bytes& file : files) {
        TempFolder::WriteBytes(PagePath(1), file);
        BuildPage();
        EXPECT_FALSE(m_doc.ReadSprites(PagePath(1)));
        EXPECT_TRUE(Stickers().empty());
        Add(kSticker3, 7, 8);
        m_doc.SavePage();
        EXPECT_EQ(PageFile({{3, 7, 8, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));
    }
}

TEST_F(AnimDocTest, AMissingPageFileMeansAnEmptyPage)
{
    BuildPage();
    EXPECT_FALSE(m_doc.ReadSprites(PagePath(1)));
    EXPECT_TRUE(Stickers().empty());
    EXPECT_FALSE(LoggedInOrder({"CAnimDoc::ReadSprites: END"}));
}

TEST_F(AnimDocTest, AnyFlippedValueButZeroReadsAsFlipped)
{
    TempFolder::WriteBytes(PagePath(1), PageFile({{0, 1, 1, 12, 2}, {2, 1, 1, 11, -1}, {3, 0, 0, 10, 0}}));
    BuildPage();
    m_doc.LoadPage();
    const std::vector<Sticker> stickers = Stickers();
    ASSERT_EQ(3u, stickers.size());
    EXPECT_FALSE(stickers[0].flipped);
    EXPECT_TRUE(stickers[1].flipped);
    EXPECT_TRUE(stickers[2].flipped);
}

TEST_F(AnimDocTest, RecordsWithNoStickerNumberAreSkippedAndTheRestRead)
{
    // Sticker 1 has no image file, which keeps its record; -1 and 224 are
    // no sticker at all.
    TempFolder::WriteBytes(PagePath(1),
                           PageFile({{1, 0, 0, 15, 0}, {0, 1, 1, 14, 0}, {-1, 0, 0, 13, 0}, {224, 0, 0, 12, 0}, {29, 2, 2, 11, 0}}));
    BuildPage();
    EXPECT_TRUE(m_doc.ReadSprites(PagePath(1)));
    const std::vector<Sticker> stickers = Stickers();
    ASSERT_EQ(3u, stickers.size());
    EXPECT_EQ(29, stickers[0].number);
    EXPECT_EQ(0, stickers[1].number);
    EXPECT_EQ(1, stickers[2].number);
    EXPECT_TRUE(LoggedInOrder({"Failed to load Sprite; LPSTR", "unexpected end of file", "CAnimDoc::ReadSprites: END"}));
}

TEST_F(AnimDocTest, SerialsGoOnCountingAcrossPageBuilds)
{
    TempFolder::WriteBytes(PagePath(1), PageFile({{0, 1, 1, 13, 0}, {2, 1, 1, 12, 0}, {3, 1, 1, 11, 0}}));
    BuildPage();
    m_doc.LoadPage();
    auto serials = [this](bool corners) {
        std::vector<int32_t> found;
        CSpriteList& list = m_doc.GetSprites();
        for (CSprite* s = list.Last(); s != nullptr; s = list.Previous()) {
            if ((s->GetLayer() < CSprite::kNewLayer) == corners)
                found.push_back(s->GetSerial());
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), serials(true));
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6}), serials(false));
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ((std::vector<int32_t>{7, 8, 9, 10}), serials(true));
    EXPECT_EQ((std::vector<int32_t>{11, 12, 13}), serials(false));
}

TEST_F(AnimDocTest, TurningForwardWritesEachPageBeforeItIsLeft)
{
    BuildPage();
    m_doc.LoadPage();
    const struct {
        int32_t shown;
        int written;
    } steps[] = {{2, 1}, {0, 2}, {1, 0}};
    for (const auto& step : steps) {
        const bool existed = ::GetFileAttributesA(PagePath(step.written).c_str()) != INVALID_FILE_ATTRIBUTES;
        EXPECT_FALSE(existed) << step.written;
        m_doc.SwitchPage(CAnimDoc::kNext);
        EXPECT_EQ(step.shown, g_pageSelector.CurrentPage());
        EXPECT_EQ(PageFile({}), TempFolder::ReadBytes(PagePath(step.written))) << step.written;
    }
    m_doc.SwitchPage(CAnimDoc::kPrevious);
    EXPECT_EQ(0, g_pageSelector.CurrentPage());
}

TEST_F(AnimDocTest, EachPageKeepsItsOwnStickers)
{
    BuildPage();
    Add(kSticker0, 1, 1);
    m_doc.SwitchPage(CAnimDoc::kNext);
    Add(kSticker2, 2, 2);
    Add(kSticker3, 3, 3);
    m_doc.SwitchPage(CAnimDoc::kPrevious);
    ASSERT_EQ(1u, Stickers().size());
    EXPECT_EQ(0, Stickers()[0].number);
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(2u, Stickers().size());
}

TEST_F(AnimDocTest, APageWhoseBackgroundCannotBeReadGetsAPlainOneAndWorksLikeAnyPage)
{
    TempFolder::WriteBytes(PagePath(2), PageFile({{2, 10, 10, 11, 1}}));
    BuildPage();
    Add(kSticker0, 1, 1);
    Add(kSticker29, 2, 2);
    ASSERT_TRUE(::DeleteFileA((m_folder.Path() + BackgroundName(2)).c_str()));

    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(2, g_pageSelector.CurrentPage());
    EXPECT_TRUE(LoggedInOrder({std::string("CAnimDoc::LoadPageContent: background ") + BackgroundName(2) +
                               " cannot be read, the page gets a plain one"}));
    // The page's size, one pale colour, its corner pieces and its sticker.
    const CPackedDIB* background = m_doc.GetBackground();
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(kPageWidth, background->Width());
    EXPECT_EQ(kPageHeight, background->Height());
    for (const POINT& at : {POINT{0, 0}, POINT{kPageWidth - 1, kPageHeight - 1}, POINT{400, 300}}) {
        DWORD colour = 0;
        ASSERT_TRUE(background->GetPixel(at.x, at.y, colour));
        EXPECT_EQ(0xE6F4FAu, colour) << at.x << ", " << at.y;
    }
    EXPECT_EQ(5, m_doc.GetSprites().Count());
    EXPECT_EQ((std::vector<Sticker>{{2, 10, 10, 11, true}}), Stickers());

    // Stuck, turned away from and back to like any page.
    Add(kSticker3, 30, 40);
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(0, g_pageSelector.CurrentPage());
    EXPECT_EQ(PageFile({{2, 10, 10, 12, 1}, {3, 30, 40, 11, 0}}), TempFolder::ReadBytes(PagePath(2)));
    m_doc.SwitchPage(CAnimDoc::kPrevious);
    EXPECT_EQ(2, g_pageSelector.CurrentPage());
    EXPECT_EQ(2u, Stickers().size());
    EXPECT_EQ(PageFile({{0, 1, 1, 12, 0}, {29, 2, 2, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));
}

TEST_F(AnimDocTest, APageTheViewCannotTakeIsNotShownAndThePageLeftStaysWholeInMemoryAndOnDisk)
{
    TempFolder::WriteBytes(PagePath(1), PageFile({{0, 1, 1, 12, 0}, {2, 3, 3, 11, 1}}));
    BuildPage();
    m_doc.LoadPage();
    Add(kSticker29, 5, 5);
    const std::vector<Sticker> before = Stickers();
    const Bytes saved = PageFile({{0, 1, 1, 13, 0}, {2, 3, 3, 12, 1}, {29, 5, 5, 11, 0}});

    m_view.refusals = 1;
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(1, g_pageSelector.CurrentPage());
    EXPECT_EQ(before, Stickers());
    EXPECT_EQ(7, m_doc.GetSprites().Count());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(PagePath(2).c_str()));
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(saved, TempFolder::ReadBytes(PagePath(1)));

    // Refused again when built back: the page is empty in memory, but no
    // save writes that over its file, and it comes back whole.
    m_view.refusals = 2;
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(nullptr, m_doc.GetBackground());
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(saved, TempFolder::ReadBytes(PagePath(1)));
    EXPECT_EQ(before, Stickers());
}

TEST_F(AnimDocTest, APageThatCannotBeSavedIsShownFromMemoryAndSavedAtTheFirstSaveThatCan)
{
    const Bytes old = PageFile({{0, 1, 1, 11, 0}});
    TempFolder::WriteBytes(PagePath(1), old);
    BuildPage();
    m_doc.LoadPage();
    Add(kSticker2, 5, 5, true);
    Add(kSticker3, 7, 7);
    const std::vector<Sticker> made = Stickers();
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        BlockName(CSafeSave::TemporaryPathFor(PagePath(1), index));

    // Around the album: page 1 fails at each save and is shown from memory.
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_TRUE(m_doc.IsUnsaved(1));
    EXPECT_TRUE(LoggedInOrder({"CAnimDoc::SavePage: page 1 is kept in memory until it can be saved"}));
    Add(kSticker0, 9, 9);
    m_doc.SwitchPage(CAnimDoc::kNext);
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(1, g_pageSelector.CurrentPage());
    EXPECT_EQ(old, TempFolder::ReadBytes(PagePath(1)));
    EXPECT_EQ(made, Stickers());
    EXPECT_EQ(7, m_doc.GetSprites().Count());

    // The way is clear again while another page is shown: its save brings
    // page 1's file up to date too.
    m_doc.SwitchPage(CAnimDoc::kNext);
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index) {
        const std::string path = CSafeSave::TemporaryPathFor(PagePath(1), index);
        ::DeleteFileA((path + "\\inside").c_str());
        ASSERT_TRUE(::RemoveDirectoryA(path.c_str()));
    }
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_FALSE(m_doc.IsUnsaved(1));
    EXPECT_EQ(PageFile({{0, 1, 1, 13, 0}, {2, 5, 5, 12, 1}, {3, 7, 7, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));
    EXPECT_EQ(PageFile({{0, 9, 9, 11, 0}}), TempFolder::ReadBytes(PagePath(2)));
}

TEST_F(AnimDocTest, AStickerWhosePictureCannotBeReadKeepsItsPlaceAndComesBackWhenThePictureDoes)
{
    // Sticker 1's picture is missing; its record is in the middle, flipped.
    const Bytes file = PageFile({{0, 1, 1, 13, 0}, {1, 7, 8, 12, 1}, {2, 3, 3, 11, 0}});
    TempFolder::WriteBytes(PagePath(1), file);
    BuildPage();
    m_doc.LoadPage();
    EXPECT_EQ((std::vector<Sticker>{{2, 3, 3, 11, false}, {1, 7, 8, 12, true}, {0, 1, 1, 13, false}}), Stickers());
    EXPECT_EQ(7, m_doc.GetSprites().Count());
    CSpriteList& list = m_doc.GetSprites();
    for (CSprite* s = list.Last(); s != nullptr; s = list.Previous()) {
        if (s->GetNumber() == 1 && s->GetLayer() >= CSprite::kNewLayer)
            EXPECT_TRUE(s->IsHidden());
    }
    EXPECT_EQ(nullptr, list.HitTest(8, 9));

    // Written back as it was read, and shown once the picture is repaired.
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(file, TempFolder::ReadBytes(PagePath(1)));
    WriteSticker(1, 4, 4);
    m_doc.SwitchPage(CAnimDoc::kSame);
    CSprite* repaired = list.HitTest(9, 10);
    ASSERT_NE(nullptr, repaired);
    EXPECT_EQ(1, repaired->GetNumber());
    EXPECT_TRUE(repaired->IsVisible());
    EXPECT_TRUE(repaired->IsFlipped());
}

TEST_F(AnimDocTest, APageFileThatCannotBeCompletedLeavesTheOldOneReadable)
{
    const Bytes old = PageFile({{0, 1, 1, 11, 0}});
    TempFolder::WriteBytes(PagePath(1), old);
    BuildPage();
    Add(kSticker2, 5, 5);
    // Something in the way of every temporary file: none can be started.
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
        BlockName(CSafeSave::TemporaryPathFor(PagePath(1), index));
    EXPECT_FALSE(m_doc.WriteSprites(PagePath(1)));
    EXPECT_EQ(old, TempFolder::ReadBytes(PagePath(1)));
}

TEST_F(AnimDocTest, AStickerWhoseImageIsMissingIsNotAddedButUsesUpASerial)
{
    BuildPage();
    const int32_t serial = m_doc.GetNextSerial();
    const POINT at = {1, 1};
    EXPECT_EQ(nullptr, m_doc.AddSprite(StickerImageName(1), 1, &at));
    EXPECT_EQ(4, m_doc.GetSprites().Count());
    EXPECT_EQ(serial + 1, m_doc.GetNextSerial());
}

TEST_F(AnimDocTest, ANewStickerGoesAboveEveryStickerAndBelowTheCornerPieces)
{
    BuildPage();
    Add(kSticker0, 0, 0);
    CSprite* top = Add(kSticker2, 0, 0);
    EXPECT_EQ(CSpriteList::kFirstStickerLayer, top->GetLayer());
    // The corner piece at (0, 0) still wins the hit at its opaque pixels.
    EXPECT_LT(m_doc.GetSprites().HitTest(2, 2)->GetLayer(), CSprite::kNewLayer);
    EXPECT_EQ(top, m_doc.GetSprites().HitTest(4, 3));
}

TEST_F(AnimDocTest, ClearingLeavesTheCornerPiecesAndAnEmptyPageFile)
{
    BuildPage();
    Add(kSticker0, 0, 0);
    Add(kSticker2, 0, 0);
    CSpriteList& list = m_doc.GetSprites();
    while (list.Count() > 0)
        delete list.Remove(list.First());
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(PageFile({}), TempFolder::ReadBytes(PagePath(1)));
    EXPECT_EQ(4, list.Count());
}

// The history of a page as the program builds it: page file read, then
// each change told to the document once it is complete.
class PageHistoryTest : public AnimDocTest
{
protected:
    void SetUp() override
    {
        AnimDocTest::SetUp();
        BuildPage();
        m_doc.LoadPage();
    }

    void Change(const std::function<void()>& change)
    {
        change();
        m_doc.StickersChanged();
        m_states.push_back(Stickers());
    }

    const CPageHistory& History() const { return m_doc.CurrentHistory(); }

    // The page after each change, the page as read first.
    std::vector<std::vector<Sticker>> m_states{{}};
};

TEST_F(PageHistoryTest, UndoAndRedoStepThroughEachKindOfChangeAndStopAtTheEnds)
{
    CSprite* dog = nullptr;
    CSprite* cat = nullptr;
    Change([&] { dog = Add(kSticker0, 10, 10); });
    Change([&] { cat = Add(kSticker2, 20, 12); });
    Change([&] { Add(kSticker29, 5, 5); });
    // Peeled and stuck again: moved, and on top.
    Change([&] {
        dog->SetLayer(CSprite::kNewLayer);
        dog->MoveTo(30, 14);
    });
    Change([&] { cat->ToggleFlip(); });
    Change([&] {
        cat->Invalidate(cat->GetRect());
        delete m_doc.GetSprites().Remove(cat);
    });
    ASSERT_EQ(7u, m_states.size());
    EXPECT_EQ(6u, History().UndoCount());

    for (size_t step = m_states.size() - 1; step > 0; --step) {
        ASSERT_TRUE(m_doc.Undo()) << step;
        EXPECT_EQ(m_states[step - 1], Stickers()) << step;
    }
    EXPECT_FALSE(m_doc.Undo());
    EXPECT_TRUE(Stickers().empty());
    EXPECT_EQ(4, m_doc.GetSprites().Count());

    for (size_t step = 1; step < m_states.size(); ++step) {
        ASSERT_EQ(CAnimDoc::kRedone, m_doc.Redo(104)) << step;
        EXPECT_EQ(m_states[step], Stickers()) << step;
    }
    EXPECT_EQ(CAnimDoc::kNothingToRedo, m_doc.Redo(104));
    EXPECT_EQ(m_states.back(), Stickers());
}

TEST_F(PageHistoryTest, ATellingWithNothingChangedMakesNoStep)
{
    Change([&] { Add(kSticker0, 10, 10); });
    m_doc.StickersChanged();
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(1u, History().UndoCount());
    // A press and release on empty page through the view changes nothing.
    m_view.OnLButtonDown(nullptr, 0, 400, 300);
    m_view.OnLButtonUp(nullptr, 0, 400, 300);
    EXPECT_EQ(1u, History().UndoCount());
}

TEST_F(PageHistoryTest, AClearUndoneBringsEveryStickerBackAndIsSavedAndRedoClearsAgain)
{
    Change([&] {
        Add(kSticker2, 3, 4);
        Add(kSticker29, 5, 6, true);
        Add(kSticker3, -2, 25);
    });
    // As the clear command does it: every sprite goes, the page is saved and
    // built again.
    m_view.ClearAll();
    m_doc.SwitchPage(CAnimDoc::kSame);
    ASSERT_TRUE(Stickers().empty());

    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_states[1], Stickers());
    EXPECT_EQ(7, m_doc.GetSprites().Count());
    m_doc.SavePage();
    EXPECT_EQ(PageFile({{2, 3, 4, 13, 0}, {29, 5, 6, 12, 1}, {3, -2, 25, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));

    ASSERT_EQ(CAnimDoc::kRedone, m_doc.Redo(104));
    EXPECT_TRUE(Stickers().empty());
    EXPECT_EQ(4, m_doc.GetSprites().Count());
}

TEST_F(PageHistoryTest, OnlyTheLastFiftyStepsAreKept)
{
    CSprite* dog = nullptr;
    Change([&] { dog = Add(kSticker0, 0, 0); });
    for (int i = 1; i < 60; ++i)
        Change([&] { dog->MoveTo(i, 2 * i); });
    ASSERT_EQ(61u, m_states.size());
    EXPECT_EQ(CPageHistory::kStepLimit, History().UndoCount());
    for (size_t i = 0; i < CPageHistory::kStepLimit; ++i)
        ASSERT_TRUE(m_doc.Undo()) << i;
    EXPECT_FALSE(m_doc.Undo());
    EXPECT_EQ(m_states[60 - CPageHistory::kStepLimit], Stickers());
}

TEST_F(PageHistoryTest, EachPageKeepsItsOwnHistoryAcrossPageTurns)
{
    Change([&] { Add(kSticker0, 10, 10); });
    m_doc.SwitchPage(CAnimDoc::kNext);
    ASSERT_EQ(2, g_pageSelector.CurrentPage());
    EXPECT_FALSE(m_doc.Undo());
    Add(kSticker2, 7, 7);
    m_doc.StickersChanged();
    const std::vector<Sticker> pageTwo = Stickers();

    m_doc.SwitchPage(CAnimDoc::kPrevious);
    ASSERT_EQ(m_states[1], Stickers());
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(Stickers().empty());
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(pageTwo, Stickers());
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(Stickers().empty());
    // The undone steps were saved as any change is.
    EXPECT_EQ(PageFile({}), TempFolder::ReadBytes(PagePath(1)));
}

TEST_F(PageHistoryTest, ANewChangeAfterAnUndoForgetsWhatCouldBeRedone)
{
    CSprite* dog = nullptr;
    Change([&] { dog = Add(kSticker0, 10, 10); });
    Change([&] { Add(kSticker2, 20, 20); });
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_EQ(1u, History().RedoCount());
    // The sprite list was built again: find the sticker anew.
    m_doc.GetSprites().HitTest(12, 12)->ToggleFlip();
    m_doc.StickersChanged();
    EXPECT_EQ(CAnimDoc::kNothingToRedo, m_doc.Redo(104));
    ASSERT_EQ(1u, Stickers().size());
    EXPECT_TRUE(Stickers()[0].flipped);
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_states[1], Stickers());
}

TEST_F(PageHistoryTest, ARedoThatWouldPassTheLimitIsRefusedAndChangesNothing)
{
    // A hundred stickers and the corner pieces make the 104 sprites of a
    // full page; a hundred and first came only because the document itself
    // knows no limit.
    Change([&] {
        for (int i = 0; i < 100; ++i)
            Add(kSticker3, i, 3);
    });
    Change([&] { Add(kSticker0, 200, 200); });
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_EQ(104, m_doc.GetSprites().Count());

    EXPECT_EQ(CAnimDoc::kRedoRefused, m_doc.Redo(104));
    EXPECT_EQ(m_states[1], Stickers());
    EXPECT_EQ(1u, History().RedoCount());
    EXPECT_EQ(CAnimDoc::kRedone, m_doc.Redo(105));
    EXPECT_EQ(m_states[2], Stickers());
}

TEST_F(PageHistoryTest, GoingBackToTheLastStepPutsACarriedStickerBackOrAway)
{
    Change([&] {
        Add(kSticker0, 10, 10);
        Add(kSticker29, 12, 10);
    });
    // Peeled from under the other sticker and dragged away.
    m_view.OnLButtonDown(nullptr, 0, 11, 12);
    ASSERT_TRUE(m_view.IsCarrying());
    m_view.OnMouseMove(nullptr, MK_LBUTTON, 300, 200);
    ASSERT_NE(m_states[1], Stickers());
    m_view.DropCarry();
    m_doc.RevertToLastStep();
    EXPECT_EQ(m_states[1], Stickers());

    // New from the palette and carried.
    const POINT at = {100, 100};
    m_view.BeginCarry(nullptr, at.x, at.y, m_doc.AddSprite(StickerImageName(kSticker3), kSticker3, &at));
    ASSERT_EQ(3u, Stickers().size());
    m_view.DropCarry();
    m_doc.RevertToLastStep();
    EXPECT_EQ(m_states[1], Stickers());
    EXPECT_EQ(1u, History().UndoCount());
    g_cursorSet.SetCursorState(CCursorSet::kArrow);
}

TEST_F(PageHistoryTest, TheViewTellsEachFinishedChangeButNotAStickerStillCarried)
{
    Change([&] { Add(kSticker0, 10, 10); });
    m_view.OnRButtonDown(nullptr, 0, 12, 12);
    EXPECT_EQ(2u, History().UndoCount());
    m_view.OnLButtonDown(nullptr, 0, 12, 12);
    m_view.OnMouseMove(nullptr, MK_LBUTTON, 300, 200);
    m_view.OnRButtonDown(nullptr, MK_LBUTTON, 300, 200);
    EXPECT_EQ(2u, History().UndoCount());
    m_view.OnLButtonUp(nullptr, 0, 300, 200);
    EXPECT_EQ(3u, History().UndoCount());
    g_cursorSet.SetCursorState(CCursorSet::kArrow);
}

TEST(AnimDocWithoutViewTest, ABackgroundWithNoViewDeletesTheSpritesAndIsRefused)
{
    CAnimDoc doc;
    auto image = std::make_unique<CPackedDIB>(8, 8);
    g_bLoggingEnabled = false;
    EXPECT_FALSE(doc.SetBackground(nullptr, image.get()));
    EXPECT_EQ(nullptr, doc.GetBackground());
    EXPECT_FALSE(doc.SetBackground(nullptr, nullptr));
}

TEST(PageSelectorTest, PagesWrapRoundBothWays)
{
    CPageSelector selector;
    EXPECT_EQ(1, selector.CurrentPage());
    std::vector<int32_t> forward, back;
    for (int i = 0; i < 4; ++i) {
        selector.NextPage();
        forward.push_back(selector.CurrentPage());
    }
    for (int i = 0; i < 4; ++i) {
        selector.PreviousPage();
        back.push_back(selector.CurrentPage());
    }
    EXPECT_EQ((std::vector<int32_t>{2, 0, 1, 2}), forward);
    EXPECT_EQ((std::vector<int32_t>{1, 0, 2, 1}), back);
}

}  // namespace
