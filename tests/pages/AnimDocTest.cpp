#include "pages/PageDocFixture.h"

#include "files/SafeSave.h"
#include "pages/PageHistoryFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace pagefixtures;

// A page view that draws nothing; it refuses the next few backgrounds, as
// a view that cannot make its buffer does.
class StandInView : public CPageView
{
public:
    // A refusal uses up one count, so the number set beforehand decides which of several calls in
    // a row fail. With refusals at 1, the page turned to is refused and building the old page back
    // succeeds; with 2, both fail. A null background is refused too, without touching the count.
    bool NewBackground(HWND, CPackedDIB* background) override
    {
        if (refusals > 0) {
            --refusals;
            return false;
        }
        return background != nullptr;
    }
    void OnSpriteAdded(CSprite*) override {}
    void AddDirtyRect(const RECT& rect) override { dirty.push_back(rect); }

    // Set by a test just before the turn that should fail. It counts down by itself, so later page
    // builds succeed again without a reset.
    int refusals = 0;
    // What the document asked to be drawn again, in order.
    std::vector<RECT> dirty;
};

class AnimDocTest : public PageDocTest
{
protected:
    // The document refuses any background while it has no view, as the last document test shows,
    // so the view has to be linked before a page can be built.
    void LinkView() override { m_doc.SetView(&m_view); }

    // Builds the current page from its file and reads ahead until nothing is
    // left (or for at most 20 steps); the steps it took.
    int OpenPageAndReadAhead()
    {
        // The order matters: building puts up the background and the four corner pieces, and
        // loading then adds the stickers from the page file. Reading ahead is for the pages that
        // are not shown, so it starts once the current one is complete.
        BuildPage();
        m_doc.LoadPage();
        int steps = 0;
        // Only steps that returned true are counted; the call that finds nothing left is not. The
        // bound keeps a document that never finishes from hanging the test, and a result of 20
        // fails the exact counts the callers expect.
        while (steps < 20 && m_doc.ReadAheadStep())
            ++steps;
        return steps;
    }

    StandInView m_view;
};

// Pins the file format with numbers: a 16-byte header and 20 bytes for each sticker make 16 + 2 *
// 20 = 56 bytes. A record holds number, x, y, layer and flip. The sticker added first lies lower
// and gets layer 12, the one added last gets 11, and a negative x is stored as it is.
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

// The four sprites counted here are the corner pieces. They belong to the built page and not to
// its stickers, so the file is the bare 16-byte header; were they written, each load would add
// them a second time.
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
    // Turning to the same page saves it and builds it again from what was saved, so the comparison
    // covers a full round trip through the file. The count of 8 is four corner pieces and four
    // stickers.
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(before, Stickers());
    EXPECT_EQ(8, m_doc.GetSprites().Count());
    // The file's layers run down to 11 in the last, top-most record.
    EXPECT_EQ(PageFile({{2, 3, 4, 14, 0}, {29, 5, 6, 13, 1}, {3, -2, 25, 12, 0}, {0, 4, 5, 11, 0}}),
              TempFolder::ReadBytes(PagePath(1)));
}

// The header alone decides whether reading succeeds; a short record only ends it. One byte missing
// from a 36-byte file loses its single sticker, while two whole records before a cut third still
// give two. Even an undamaged file ends with the end-of-file message, because records are read
// until none is left and no count is stored.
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

// Each file here breaks the header in one way: another tag, a longer tag, a length that does not
// fit the tag, or another version, with the values on both sides of the accepted one tried. The
// last is too short for a header. Such a file must survive looking at the page, and the first real
// change must move it aside instead of destroying it.
TEST_F(AnimDocTest, AFileThatIsNotAPageFileStaysAsItIsUntilAChangeReplacesItAndIsThenKeptAside)
{
    Bytes longTag = PageFile({{0, 1, 1, 11, 0}}, "PLAKORA2X");
    Bytes tagLengthNine = PageFile({{0, 1, 1, 11, 0}});
    tagLengthNine[0] = 9;
    Bytes hugeLength = PageFile({{0, 1, 1, 11, 0}});
    // Byte 3 is the highest byte of the little-endian tag length, so 8 becomes 0x7F000008, over
    // two thousand million. The reader must refuse that length instead of trying to read or
    // allocate so much.
    hugeLength[3] = 0x7F;
    const Bytes files[] = {PageFile({{0, 1, 1, 11, 0}}, "PLAKORA3"), longTag, tagLengthNine, hugeLength,
                           PageFile({{0, 1, 1, 11, 0}}, "PLAKORA2", 511), PageFile({{0, 1, 1, 11, 0}}, "PLAKORA2", 513),
                           Bytes{1, 2}};
    for (const Bytes& file : files) {
        TempFolder::WriteBytes(PagePath(1), file);
        RemoveKeptCopies(1);
        BuildPage();
        EXPECT_FALSE(m_doc.ReadSprites(PagePath(1)));
        // The page is built afresh so that the direct read above leaves nothing behind, and
        // loading then goes the way the program does.
        BuildPage();
        m_doc.LoadPage();
        EXPECT_TRUE(Stickers().empty());
        // Only looked at: every save moment leaves it byte for byte.
        m_doc.SavePage();
        m_doc.SwitchPage(CAnimDoc::kSame);
        EXPECT_EQ(file, TempFolder::ReadBytes(PagePath(1))) << file.size();

        // The change is not announced with StickersChanged, yet SavePage still writes it.
        // SaveChangedPage differs: it writes only changes that have been told.
        Add(kSticker3, 7, 8);
        m_doc.SavePage();
        EXPECT_EQ(PageFile({{3, 7, 8, 11, 0}}), TempFolder::ReadBytes(PagePath(1))) << file.size();
        EXPECT_EQ(file, KeptCopy(1)) << file.size();
        // A damaged file is no generation to go back to.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(CSafeSave::EarlierPathFor(PagePath(1)).c_str()));
        // Once replaced, the page saves as any other.
        Add(kSticker0, 1, 1);
        // The second save replaces a good file, so now the previous content becomes the earlier
        // generation. The damaged file set aside before must stay untouched by this.
        m_doc.SavePage();
        EXPECT_EQ(PageFile({{3, 7, 8, 11, 0}}), TempFolder::ReadBytes(CSafeSave::EarlierPathFor(PagePath(1))));
        EXPECT_EQ(file, KeptCopy(1));
        ::DeleteFileA(CSafeSave::EarlierPathFor(PagePath(1)).c_str());
    }
}

// The fallback covers files that yield no sticker because they are damaged: zeroed, cut at 10
// bytes inside the 16-byte header, cut at 30 bytes with only 14 of the first record's 20, or not a
// file at all. A good file that simply holds no stickers is not one of these cases.
TEST_F(AnimDocTest, APageFileThatCannotBeReadAtAllGivesWayToTheEarlierGeneration)
{
    const Bytes good = PageFile({{0, 1, 1, 12, 0}, {29, 2, 2, 11, 1}});
    Bytes zeroed(good.size(), 0);
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"zeroed", [&](const std::string& path) { TempFolder::WriteBytes(path, zeroed); }},
        {"cut in its header", [&](const std::string& path) { TempFolder::WriteBytes(path, Bytes(good.begin(), good.begin() + 10)); }},
        {"cut before its first record ends",
         [&](const std::string& path) { TempFolder::WriteBytes(path, Bytes(good.begin(), good.begin() + 30)); }},
        {"a folder", [](const std::string& path) { BlockName(path); }},
    };
    const std::string earlier = CSafeSave::EarlierPathFor(PagePath(1));
    for (const auto& c : cases) {
        TempFolder::WriteBytes(earlier, good);
        // Removes whatever the last case left under the page's name, which after a save is a file
        // and after a failed case may still be a folder. Without it the next case could not put
        // its own damage there.
        TempFolder::RemoveTree(PagePath(1));
        c.make(PagePath(1));
        ::DeleteFileA("log.txt");
        BuildPage();
        m_doc.LoadPage();
        EXPECT_EQ((std::vector<Sticker>{{29, 2, 2, 11, true}, {0, 1, 1, 12, false}}), Stickers()) << c.what;
        EXPECT_TRUE(LoggedInOrder({"CAnimDoc::LoadPage: " + PagePath(1) + " cannot be read, " + earlier + " is used"}))
            << c.what;

        // The child's first change keeps the damaged one aside and leaves
        // the generation it came from as it was.
        Add(kSticker3, 4, 4);
        m_doc.SavePage();
        // The layers are numbered again on saving: the new sticker takes 11 and the two from the
        // earlier generation move down to 12 and 13. The earlier file itself keeps its old
        // numbers, since the damaged file never takes its place.
        EXPECT_EQ(PageFile({{0, 1, 1, 13, 0}, {29, 2, 2, 12, 1}, {3, 4, 4, 11, 0}}), TempFolder::ReadBytes(PagePath(1)))
            << c.what;
        EXPECT_EQ(good, TempFolder::ReadBytes(earlier)) << c.what;
        EXPECT_EQ(1u, KeptCopies(1).size()) << c.what;
        RemoveKeptCopies(1);
    }

    // With no earlier generation the page is empty, and says so.
    ::DeleteFileA(earlier.c_str());
    TempFolder::WriteBytes(PagePath(1), zeroed);
    BuildPage();
    m_doc.LoadPage();
    EXPECT_TRUE(Stickers().empty());
    EXPECT_TRUE(LoggedInOrder({"CAnimDoc::LoadPage: " + PagePath(1) + " cannot be read, the page is empty"}));
}

TEST_F(AnimDocTest, AFileWithGoodRecordsBeforeDamageLoadsThemAndIsKeptAsideOnlyOnceChanged)
{
    // Good records, then an unknown sticker and a cut one: what can be read
    // is the page, not the earlier generation.
    const Bytes partly = PageFile({{0, 1, 1, 14, 0}, {2, 3, 3, 13, 0}, {kStickerCount, 0, 0, 12, 0}, {29, 5}});
    TempFolder::WriteBytes(PagePath(1), partly);
    TempFolder::WriteBytes(CSafeSave::EarlierPathFor(PagePath(1)), PageFile({{3, 9, 9, 11, 0}}));
    BuildPage();
    m_doc.LoadPage();
    // Both readable stickers are there, with layers counted again from the top: 13 becomes 11 and
    // 14 becomes 12. The result therefore already differs from the file, but renumbering is no
    // change by the child.
    EXPECT_EQ((std::vector<Sticker>{{2, 3, 3, 11, false}, {0, 1, 1, 12, false}}), Stickers());
    // Leaving the page and coming back gives the save two chances to overwrite the file. Neither
    // may do so, because a rewrite would drop the two records that could not be read.
    m_doc.SwitchPage(CAnimDoc::kNext);
    m_doc.SwitchPage(CAnimDoc::kPrevious);
    EXPECT_EQ(partly, TempFolder::ReadBytes(PagePath(1)));

    Add(kSticker29, 6, 6);
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(partly, KeptCopy(1));
    EXPECT_EQ(PageFile({{0, 1, 1, 13, 0}, {2, 3, 3, 12, 0}, {29, 6, 6, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));
    // Still the old generation, as the partly readable file went to the kept copies instead. Had
    // it become the earlier generation, the last good file would have been lost.
    EXPECT_EQ(PageFile({{3, 9, 9, 11, 0}}), TempFolder::ReadBytes(CSafeSave::EarlierPathFor(PagePath(1))));
}

// A missing file is told apart from an empty one: the read returns false and never reaches its end
// message, whereas a file with only a header reads as true.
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
    // Stickers are listed from the top down, and the last record is the topmost. So index 0 is the
    // record with flip 0, index 1 the one with -1 and index 2 the one with 2.
    const std::vector<Sticker> stickers = Stickers();
    ASSERT_EQ(3u, stickers.size());
    EXPECT_FALSE(stickers[0].flipped);
    EXPECT_TRUE(stickers[1].flipped);
    EXPECT_TRUE(stickers[2].flipped);
}

// Two kinds of unusable record are kept apart. A valid number without a picture stays on the page
// so that a later save does not lose it, while a number outside the range is dropped. Reading goes
// on after both, so five records give three stickers.
TEST_F(AnimDocTest, RecordsWithNoStickerNumberAreSkippedAndTheRestRead)
{
    // Sticker 1 has no image file, which keeps its record; -1 and the
    // number after the last sticker are no sticker at all.
    TempFolder::WriteBytes(PagePath(1),
                           PageFile({{1, 0, 0, 15, 0}, {0, 1, 1, 14, 0}, {-1, 0, 0, 13, 0}, {kStickerCount, 0, 0, 12, 0}, {29, 2, 2, 11, 0}}));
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
    // Collects the serials of either the corner pieces or the stickers. Layers below kNewLayer
    // belong to corner pieces, so comparing that test with the flag picks the wanted group.
    // Sorting makes the result independent of the stacking order.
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
    // The rebuild replaces all seven sprites, and the counter goes on from 7 instead of starting
    // again. Corner pieces are numbered before stickers because the page is built before its file
    // is read.
    EXPECT_EQ((std::vector<int32_t>{7, 8, 9, 10}), serials(true));
    EXPECT_EQ((std::vector<int32_t>{11, 12, 13}), serials(false));
}

TEST_F(AnimDocTest, TurningWritesAChangedPageBeforeItIsLeftAndNoPageOnlyLookedAt)
{
    // Another writer's layers: the program's own save would differ.
    const Bytes foreign = PageFile({{0, 1, 1, 0, 2}});
    TempFolder::WriteBytes(PagePath(2), foreign);
    BuildPage();
    m_doc.LoadPage();
    // Two full rounds bring page 1 back and leave every page twice. Pages 0 and 1 must still have
    // no file afterwards, so merely visiting a page creates none.
    for (int turn = 0; turn < 2 * kPageCount; ++turn)
        m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(1, g_pageSelector.CurrentPage());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(PagePath(0).c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(PagePath(1).c_str()));
    EXPECT_EQ(foreign, TempFolder::ReadBytes(PagePath(2)));

    // A change, and a change undone, on the way round.
    Add(kSticker0, 4, 4);
    m_doc.StickersChanged();
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(PageFile({{0, 4, 4, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));
    Add(kSticker2, 4, 4);
    m_doc.StickersChanged();
    // After the undo the page is as it was loaded, so the turn has nothing to write. Both the
    // untouched bytes and the lack of an earlier generation show that no save took place.
    m_doc.Undo();
    m_doc.SwitchPage(CAnimDoc::kNext);
    EXPECT_EQ(foreign, TempFolder::ReadBytes(PagePath(2)));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(CSafeSave::EarlierPathFor(PagePath(2)).c_str()));
}

// Follows the change counter and the saved counter side by side. The first moves with each told
// change and each undo, the second only catches up when a save has written the page, and saving
// must not move the undo or redo steps.
TEST_F(AnimDocTest, TheSaveAfterAChangeWritesWhatAPageTurnWouldAndLeavesTheHistoryAsItWas)
{
    BuildPage();
    m_doc.LoadPage();
    EXPECT_EQ(CAnimDoc::kNothingToWrite, m_doc.SaveChangedPage()) << "nothing changed";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(PagePath(1).c_str()));
    const uint32_t changes = m_doc.ChangeCount();
    EXPECT_EQ(changes, m_doc.SavedChangeCount());

    Add(kSticker0, 1, 1);
    m_doc.StickersChanged();
    CSprite* moved = Add(kSticker2, 2, 2);
    m_doc.StickersChanged();
    ASSERT_TRUE(m_doc.Undo());
    // Two told changes and one undo make three. An undo counts forwards as well, so equal counters
    // mean that the page is saved, not that it is back at an earlier state.
    EXPECT_EQ(changes + 3, m_doc.ChangeCount());
    EXPECT_EQ(changes, m_doc.SavedChangeCount());
    const size_t undos = m_doc.CurrentHistory().UndoCount();
    const size_t redos = m_doc.CurrentHistory().RedoCount();
    EXPECT_EQ(CAnimDoc::kWritten, m_doc.SaveChangedPage());
    const Bytes written = TempFolder::ReadBytes(PagePath(1));
    EXPECT_EQ(PageFile({{0, 1, 1, 11, 0}}), written);
    EXPECT_EQ(undos, m_doc.CurrentHistory().UndoCount());
    EXPECT_EQ(redos, m_doc.CurrentHistory().RedoCount());
    EXPECT_EQ(changes + 3, m_doc.ChangeCount());
    EXPECT_EQ(changes + 3, m_doc.SavedChangeCount());
    // Saved already: the page turn finds nothing to write.
    EXPECT_EQ(CAnimDoc::kNothingToWrite, m_doc.SaveChangedPage());
    m_doc.SavePage();
    EXPECT_EQ(written, TempFolder::ReadBytes(PagePath(1)));
    // The first write found no file to replace, so there is no earlier generation. A second,
    // needless write would have created one, which is how this line would catch it.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(CSafeSave::EarlierPathFor(PagePath(1)).c_str()));

    // The redo brings the sticker back; moving it without the change being
    // told is a change under way (a carry): the save writes the page as
    // the redo left it, and the move once it is told.
    ASSERT_EQ(CAnimDoc::kRedone, m_doc.Redo(104));
    // Undo and redo build the sprites anew, so the old pointer must not be used. Sticker 2 covers
    // 2 to 6 both ways, while sticker 0 ends at y 4, so the point (5, 5) finds the right one.
    moved = m_doc.GetSprites().HitTest(5, 5);
    ASSERT_NE(nullptr, moved);
    ASSERT_EQ(kSticker2, moved->GetNumber());
    moved->MoveTo(30, 30);
    EXPECT_EQ(CAnimDoc::kWritten, m_doc.SaveChangedPage());
    // Sticker 2 is still at (2, 2) here although its sprite already stands at (30, 30). The save
    // takes the last told state, so a sticker being carried never reaches the file halfway.
    const Bytes redone = PageFile({{0, 1, 1, 12, 0}, {2, 2, 2, 11, 0}});
    EXPECT_EQ(redone, TempFolder::ReadBytes(PagePath(1)));
    EXPECT_EQ(CAnimDoc::kNothingToWrite, m_doc.SaveChangedPage());
    m_doc.StickersChanged();
    EXPECT_EQ(CAnimDoc::kWritten, m_doc.SaveChangedPage());
    EXPECT_EQ(PageFile({{0, 1, 1, 12, 0}, {2, 30, 30, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));
    EXPECT_EQ(redone, TempFolder::ReadBytes(CSafeSave::EarlierPathFor(PagePath(1))));

    // The save folder deleted under the running program comes back, with
    // the page as it is, changed or not.
    TempFolder::RemoveTree(m_folder.PathOf("save2"));
    // Nothing has changed since the last save, yet the file must be written because it is gone.
    // The counters alone therefore cannot decide whether a page needs saving.
    m_doc.SavePage();
    EXPECT_EQ(PageFile({{0, 1, 1, 12, 0}, {2, 30, 30, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));
    TempFolder::RemoveTree(m_folder.PathOf("save2"));
    Add(kSticker3, 3, 3);
    m_doc.StickersChanged();
    EXPECT_EQ(CAnimDoc::kWritten, m_doc.SaveChangedPage());
    EXPECT_EQ(PageFile({{0, 1, 1, 13, 0}, {2, 30, 30, 12, 0}, {3, 3, 3, 11, 0}}), TempFolder::ReadBytes(PagePath(1)));
}

// Different numbers of stickers on the two pages, one and two, make a mix-up or a leftover from
// the page just left show in the counts.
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
    // The file is removed only after page 1 is up, so the failure falls on the turn to page 2 and
    // not on the first build.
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
    // The two opposite corners and a point near the middle stand for the whole area. A buffer of
    // the wrong size or one only partly filled would fail at one of them.
    for (const POINT& at : {POINT{0, 0}, POINT{kPageWidth - 1, kPageHeight - 1}, POINT{400, 300}}) {
        DWORD colour = 0;
        ASSERT_TRUE(background->GetPixel(at.x, at.y, colour));
        EXPECT_EQ(0xE6F4FAu, colour) << at.x << ", " << at.y;
    }
    // Four corner pieces and one sticker: the missing picture costs only the background, and the
    // page's own file is still read.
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

    // One refusal hits the background of page 2. The document then turns the selector back and
    // builds page 1 again, which the view accepts, so the seven sprites are the four corner pieces
    // and three stickers.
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
    // Every name a save may use for its temporary file is taken, so saving page 1 fails each time
    // while the other pages can still be saved. The folders remain until the loop further down
    // removes them.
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
    // Page 1 has been left and reached again while its file still holds the old single sticker.
    // Showing three stickers proves that the unsaved copy in memory goes before the file.
    EXPECT_EQ(made, Stickers());
    EXPECT_EQ(7, m_doc.GetSprites().Count());

    // The way is clear again while another page is shown: its save brings
    // page 1's file up to date too.
    m_doc.SwitchPage(CAnimDoc::kNext);
    for (int index = 0; index < CSafeSave::kTemporaryNames; ++index) {
        // RemoveDirectoryA removes only empty folders, so the file inside each one has to go
        // first.
        const std::string path = CSafeSave::TemporaryPathFor(PagePath(1), index);
        ::DeleteFileA((path + "\\inside").c_str());
        ASSERT_TRUE(::RemoveDirectoryA(path.c_str()));
    }
    // Page 2 is the one on show, and saving it also tries the pages still waiting in memory. Once
    // page 1 is written, its unsaved mark goes away.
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
        // The layer test leaves out the corner pieces, so only the sticker from the file is
        // checked for being hidden.
        if (s->GetNumber() == 1 && s->GetLayer() >= CSprite::kNewLayer) {
            EXPECT_TRUE(s->IsHidden());
        }
    }
    EXPECT_EQ(nullptr, list.HitTest(8, 9));

    // Written back as it was read, and shown once the picture is repaired.
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(file, TempFolder::ReadBytes(PagePath(1)));
    // The picture is written as 4 by 4 pixels, so at (7, 8) the sticker covers x 7 to 10 and y 8
    // to 11. The point (9, 10) lies inside it and outside its neighbours. The list reference stays
    // good across the turn, unlike pointers to its sprites.
    WriteSticker(1, 4, 4);
    m_doc.SwitchPage(CAnimDoc::kSame);
    CSprite* repaired = list.HitTest(9, 10);
    ASSERT_NE(nullptr, repaired);
    EXPECT_EQ(1, repaired->GetNumber());
    EXPECT_TRUE(repaired->IsVisible());
    EXPECT_TRUE(repaired->IsFlipped());
}

// A record no child could have made, far beyond any screen, is kept as a
// picture that cannot be read is: unshown, never hit, and written back as
// it was read. One just inside the range is shown where it says.
TEST_F(AnimDocTest, AStickerFarOffAnyScreenIsKeptUnshownAndWrittenBackAsItWas)
{
    const int32_t most = std::numeric_limits<int32_t>::max();
    const int32_t least = std::numeric_limits<int32_t>::min();
    // The edges are tried on both axes: 32768 and -32769 are just outside, 32767 and -32768 just
    // inside. The first two records sit at the limits of 32 bits, where adding a width or height
    // to the position would overflow.
    const Bytes file = PageFile({{0, most - 1, 5, 16, 0},
                                 {2, least, least, 15, 1},
                                 {29, 32768, 0, 14, 0},
                                 {0, 4, -32769, 13, 0},
                                 {2, 32767, -32768, 12, 0},
                                 {0, 3, 3, 11, 0}});
    TempFolder::WriteBytes(PagePath(1), file);
    BuildPage();
    m_doc.LoadPage();

    std::vector<std::pair<int32_t, bool>> shown;  // x and whether shown, top first
    CSpriteList& list = m_doc.GetSprites();
    for (CSprite* s = list.Last(); s != nullptr; s = list.Previous()) {
        // The walk from Last to Previous runs from the bottom of the stack upwards, so each entry
        // is put in front to get the topmost first. The topmost is the last record of the file, at
        // x 3.
        if (s->GetLayer() >= CSprite::kNewLayer)
            shown.insert(shown.begin(), {s->GetX(), s->IsVisible()});
    }
    const std::vector<std::pair<int32_t, bool>> expected = {{3, true},     {32767, true},      {4, false},
                                                            {32768, false}, {least, false}, {most - 1, false}};
    EXPECT_EQ(expected, shown);
    // This point and the next would lie within the two farthest stickers if those took part in hit
    // testing. Finding nothing shows that a sticker kept unshown is passed over.
    EXPECT_EQ(nullptr, list.HitTest(most, 6));
    EXPECT_EQ(nullptr, list.HitTest(least + 1, least + 1));
    ASSERT_NE(nullptr, list.HitTest(5, 5));

    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(file, TempFolder::ReadBytes(PagePath(1)));
}

// Once the album is open, the pictures of the other pages are read one file
// a step: the first turn to such a page finds them read, even when their
// files have gone since. A picture read already takes no step of its own.
TEST_F(AnimDocTest, ThePicturesOfThePagesNotShownAreReadAheadOneFileAStep)
{
    TempFolder::WriteBytes(PagePath(1), PageFile({{0, 1, 1, 11, 0}}));
    TempFolder::WriteBytes(PagePath(2), PageFile({{3, 4, 4, 12, 1}, {29, 2, 2, 11, 0}}));
    TempFolder::WriteBytes(PagePath(0), PageFile({{0, 5, 5, 12, 0}, {2, 1, 1, 11, 0}}));
    const int steps = OpenPageAndReadAhead();
    // Two pages' records and three pictures, sticker 3's with its mirrored
    // form; sticker 0's was read for page 1.
    EXPECT_EQ(5, steps);
    EXPECT_FALSE(m_doc.ReadAheadStep());

    // With the picture files gone, a turn can show these stickers only from what was read ahead.
    // Were a picture read again at the turn, its sticker would come up hidden.
    for (int number : {0, 2, 3, 29})
        ASSERT_TRUE(::DeleteFileA(CFile::MakePath(StickerImageName(number)).c_str()));
    const struct
    {
        int page;
        std::vector<Sticker> stickers;
    } turns[] = {{2, {{29, 2, 2, 11, false}, {3, 4, 4, 12, true}}}, {0, {{2, 1, 1, 11, false}, {0, 5, 5, 12, false}}}};
    for (const auto& turn : turns) {
        m_doc.SwitchPage(CAnimDoc::kNext);
        ASSERT_EQ(turn.page, g_pageSelector.CurrentPage());
        EXPECT_EQ(turn.stickers, Stickers()) << turn.page;
        CSpriteList& list = m_doc.GetSprites();
        // The walk takes in the corner pieces as well, so this demands that every sprite of the
        // page is visible and has a width.
        for (CSprite* s = list.Last(); s != nullptr; s = list.Previous())
            EXPECT_TRUE(s->IsVisible() && s->Width() > 0) << turn.page << " sticker " << s->GetNumber();
    }
}

// What a turn to the page would show is what is read ahead: a page file with
// no header gives way to its earlier generation, a missing one to nothing.
TEST_F(AnimDocTest, WhatIsReadAheadIsWhatTheTurnToThePageWouldRead)
{
    TempFolder::WriteBytes(PagePath(2), Bytes{1, 2, 3});
    TempFolder::WriteBytes(CSafeSave::EarlierPathFor(PagePath(2)), PageFile({{29, 2, 2, 11, 0}}));
    TempFolder::WriteBytes(CSafeSave::EarlierPathFor(PagePath(0)), PageFile({{2, 2, 2, 11, 0}}));
    // Page 2's records, sticker 29's picture, page 0's records from its
    // earlier generation (its file is missing) and sticker 2's picture.
    const int steps = OpenPageAndReadAhead();
    EXPECT_EQ(4, steps);
    ASSERT_TRUE(::DeleteFileA(CFile::MakePath(StickerImageName(29)).c_str()));
    m_doc.SwitchPage(CAnimDoc::kNext);
    ASSERT_EQ(1u, Stickers().size());
    EXPECT_TRUE(m_doc.GetSprites().HitTest(4, 4) != nullptr);
}

// A file cut inside its first record gives no sticker: the turn shows the
// earlier generation, and that is what is read ahead.
TEST_F(AnimDocTest, APageFileCutBeforeItsFirstStickerIsReadAheadFromItsEarlierGeneration)
{
    Bytes cut = PageFile({{29, 2, 2, 11, 0}});
    // Taking 5 bytes from 36 leaves 31: a whole header and 15 of the record's 20 bytes. The header
    // is valid, so it is the lack of any complete record that sends the reader to the earlier
    // generation.
    cut.resize(cut.size() - 5);
    TempFolder::WriteBytes(PagePath(2), cut);
    TempFolder::WriteBytes(CSafeSave::EarlierPathFor(PagePath(2)), PageFile({{3, 4, 4, 11, 1}}));
    // Page 2's records, sticker 3's picture with its mirrored form, page 0's
    // records (none).
    EXPECT_EQ(3, OpenPageAndReadAhead());
    ASSERT_TRUE(::DeleteFileA(CFile::MakePath(StickerImageName(3)).c_str()));
    m_doc.SwitchPage(CAnimDoc::kNext);
    ASSERT_EQ(2, g_pageSelector.CurrentPage());
    const std::vector<Sticker> expected = {{3, 4, 4, 11, true}};
    EXPECT_EQ(expected, Stickers());
    // The bottom of the stack is last in the list and the corner pieces lie above every sticker,
    // so Last gives the page's one sticker.
    CSprite* sticker = m_doc.GetSprites().Last();
    ASSERT_NE(nullptr, sticker);
    EXPECT_TRUE(sticker->IsVisible() && sticker->Width() > 0);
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
    // WriteSprites reports the failure to its caller. The page file is replaced only by a finished
    // temporary file, so a save that cannot begin one leaves the old bytes as they were.
    EXPECT_FALSE(m_doc.WriteSprites(PagePath(1)));
    EXPECT_EQ(old, TempFolder::ReadBytes(PagePath(1)));
}

TEST_F(AnimDocTest, WhatStoppedSavesLeftBesideEveryPageFileIsClearedAndThePagesStay)
{
    std::vector<std::string> temporaries;
    for (int page = 0; page < kPageCount; ++page) {
        // The page number serves as x, so every file differs and a page file replaced by another
        // one's content would be noticed.
        TempFolder::WriteBytes(PagePath(page), PageFile({{0, page, 1, 11, 0}}));
        for (int index = 0; index < CSafeSave::kTemporaryNames; ++index)
            temporaries.push_back(CSafeSave::TemporaryPathFor(PagePath(page), index));
    }
    for (const std::string& path : temporaries)
        TempFolder::WriteBytes(path, {1, 2, 3});

    // Called on the class and not on a document, so the clearing needs no page built or view
    // linked. It goes through the temporary names of every page, not only those of the current
    // one.
    CAnimDoc::RemoveSaveTemporaries();

    for (const std::string& path : temporaries)
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(path.c_str())) << path;
    for (int page = 0; page < kPageCount; ++page)
        EXPECT_EQ(PageFile({{0, page, 1, 11, 0}}), TempFolder::ReadBytes(PagePath(page))) << page;
}

// The serial is spent even when the add fails, so serials may have gaps and must not be taken for
// a count of sprites. This differs from loading a file, where a sticker without a picture is kept
// hidden.
TEST_F(AnimDocTest, AStickerWhoseImageIsMissingIsNotAddedButUsesUpASerial)
{
    BuildPage();
    const int32_t serial = m_doc.GetNextSerial();
    const POINT at = {1, 1};
    EXPECT_EQ(nullptr, m_doc.AddSprite(StickerImageName(1), 1, &at));
    EXPECT_EQ(4, m_doc.GetSprites().Count());
    EXPECT_EQ(serial + 1, m_doc.GetNextSerial());
}

// A smaller layer lies nearer the top: corner pieces are below kNewLayer and the newest sticker
// gets the first sticker layer. The corner piece is transparent at (4, 3), where both stickers
// lie, so the hit goes to the upper one.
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
    // Remove hands the sprite over to the caller, who has to delete it. The loop takes out the
    // corner pieces too, so the four counted at the end come from the rebuild during the turn.
    while (list.Count() > 0)
        delete list.Remove(list.First());
    m_doc.SwitchPage(CAnimDoc::kSame);
    EXPECT_EQ(PageFile({}), TempFolder::ReadBytes(PagePath(1)));
    EXPECT_EQ(4, list.Count());
}

using PageHistoryTest = PageHistoryFixture<AnimDocTest>;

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
        // The rectangle is marked for redrawing while the sprite still exists, as its place is
        // unknown once it is gone. Remove then gives up ownership and the pointer is dead after
        // the delete.
        cat->Invalidate(cat->GetRect());
        delete m_doc.GetSprites().Remove(cat);
    });
    ASSERT_EQ(7u, m_states.size());
    EXPECT_EQ(6u, History().UndoCount());

    // Runs from the newest state to the oldest: with seven states, the first undo must give entry
    // 5 and the sixth entry 0. The one after that has to fail and leave the page alone.
    for (size_t step = m_states.size() - 1; step > 0; --step) {
        ASSERT_TRUE(m_doc.Undo()) << step;
        EXPECT_EQ(m_states[step - 1], Stickers()) << step;
    }
    EXPECT_FALSE(m_doc.Undo());
    EXPECT_TRUE(Stickers().empty());
    EXPECT_EQ(4, m_doc.GetSprites().Count());

    for (size_t step = 1; step < m_states.size(); ++step) {
        // The argument is the most sprites the page may hold, corner pieces included: 100 stickers
        // and 4 corner pieces.
        ASSERT_EQ(CAnimDoc::kRedone, m_doc.Redo(104)) << step;
        EXPECT_EQ(m_states[step], Stickers()) << step;
    }
    EXPECT_EQ(CAnimDoc::kNothingToRedo, m_doc.Redo(104));
    EXPECT_EQ(m_states.back(), Stickers());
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
    // One add and 59 moves give states 0 to 60. Fifty undos from state 60 end at state 10, where
    // the sticker stands at (9, 18); the older steps have been dropped.
    EXPECT_EQ(m_states[60 - CPageHistory::kStepLimit], Stickers());
}

TEST_F(PageHistoryTest, EachPageKeepsItsOwnHistoryAcrossPageTurns)
{
    Change([&] { Add(kSticker0, 10, 10); });
    m_doc.SwitchPage(CAnimDoc::kNext);
    ASSERT_EQ(2, g_pageSelector.CurrentPage());
    EXPECT_FALSE(m_doc.Undo());
    // Added without Change on purpose, so that m_states goes on holding page 1's states only and
    // its index 1 stays right for the check after the turn back.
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

// Redo steps lead on from the page as it was when they were undone. Once another change is made
// they no longer fit, so telling the change drops them, and the next undo takes back only the
// flip.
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
        // The hundred adds are told as one change, so they make a single step and m_states[1] is
        // the full page.
        for (int i = 0; i < 100; ++i)
            Add(kSticker3, i, 3);
    });
    Change([&] { Add(kSticker0, 200, 200); });
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_EQ(104, m_doc.GetSprites().Count());

    // The redo would bring the page to 105 sprites. The refusal comes before anything is altered,
    // and the step stays in the list, so the same redo works when 105 are allowed.
    EXPECT_EQ(CAnimDoc::kRedoRefused, m_doc.Redo(104));
    EXPECT_EQ(m_states[1], Stickers());
    EXPECT_EQ(1u, History().RedoCount());
    EXPECT_EQ(CAnimDoc::kRedone, m_doc.Redo(105));
    EXPECT_EQ(m_states[2], Stickers());
}

TEST_F(PageHistoryTest, AnUndoOrRedoDrawsAgainOnlyTheStickersItChangesWhereTheyWereAndWhereTheyCome)
{
    // Three stickers apart, bottom to top: 6 x 4, 5 x 5 and 4 x 4.
    Change([&] {
        Add(kSticker0, 10, 10);
        Add(kSticker2, 30, 10);
        Add(kSticker3, 50, 10);
    });
    const RECT dog = {10, 10, 16, 14};
    const RECT cat = {30, 10, 35, 15};
    const RECT bird = {50, 10, 54, 14};
    // Looks the sprite up afresh in each case, since every undo and redo replaces the sprites and
    // a kept pointer would be stale.
    const auto at = [&](LONG x, LONG y) { return m_doc.GetSprites().HitTest(x, y); };
    const auto peelTo = [](CSprite* sprite, LONG x, LONG y) {
        sprite->SetLayer(CSprite::kNewLayer);
        sprite->MoveTo(x, y);
    };
    const struct {
        const char* change;
        std::function<void()> make;
        std::vector<RECT> drawn;
    } cases[] = {
        {"a new sticker on top", [&] { Add(kSticker29, 70, 10); }, {{70, 10, 75, 15}}},
        {"the top sticker moved", [&] { peelTo(at(51, 11), 50, 30); }, {bird, {50, 30, 54, 34}}},
        {"a sticker between two flipped", [&] { at(31, 11)->ToggleFlip(); }, {cat}},
        {"the bottom sticker removed", [&] { delete m_doc.GetSprites().Remove(at(11, 11)); }, {dog}},
        // The one above it changes its place in the stack: drawn again too.
        {"a sticker between two peeled to the top and moved", [&] { peelTo(at(31, 11), 30, 30); },
         {cat, bird, {30, 30, 35, 35}}},
    };
    // Neither the order of the rectangles nor repeats are part of what is tested, so both sides
    // are sorted and duplicates removed. RECT has no comparison of its own, which is why the key
    // turns it into a tuple.
    const auto sorted = [](std::vector<RECT> rects) {
        const auto key = [](const RECT& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); };
        std::sort(rects.begin(), rects.end(), [&](const RECT& a, const RECT& b) { return key(a) < key(b); });
        rects.erase(std::unique(rects.begin(), rects.end(),
                                [&](const RECT& a, const RECT& b) { return key(a) == key(b); }),
                    rects.end());
        return rects;
    };
    // Comparing text lets a failed check print the rectangles in readable form instead of raw
    // bytes.
    const auto text = [](const std::vector<RECT>& rects) {
        std::string out;
        for (const RECT& r : rects)
            out += "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                   std::to_string(r.bottom) + "} ";
        return out;
    };
    for (const auto& c : cases) {
        const std::vector<Sticker> before = Stickers();
        c.make();
        m_doc.StickersChanged();
        const std::vector<Sticker> after = Stickers();
        // Cleared after the change was made and told, because making it marks rectangles as well.
        // Only what the undo itself asks for may remain.
        m_view.dirty.clear();
        ASSERT_TRUE(m_doc.Undo()) << c.change;
        EXPECT_EQ(before, Stickers()) << c.change;
        EXPECT_EQ(text(sorted(c.drawn)), text(sorted(m_view.dirty))) << "undo of " << c.change;
        m_view.dirty.clear();
        ASSERT_EQ(CAnimDoc::kRedone, m_doc.Redo(104)) << c.change;
        EXPECT_EQ(after, Stickers()) << c.change;
        EXPECT_EQ(text(sorted(c.drawn)), text(sorted(m_view.dirty))) << "redo of " << c.change;
        // Back to the three stickers for the next case.
        ASSERT_TRUE(m_doc.Undo()) << c.change;
    }
}

// The next day's album: a document of its own reading the same folder.
class CNextDay
{
public:
    CNextDay()
    {
        // The view comes first because a background is refused without one, then the background
        // and corner pieces, and last the stickers with their history.
        m_doc.SetView(&m_view);
        m_doc.LoadPageContent(nullptr, BackgroundName(g_pageSelector.CurrentPage()), CornerPieceTable());
        m_doc.LoadPage();
    }
    CAnimDoc m_doc;
    StandInView m_view;
};

// The states are empty, the dog, the dog and the cat, the cat alone, and empty again after the
// clear. One undo goes back to state 3 before the last save, so the new document must start there
// with three steps to undo and one to redo.
TEST_F(PageHistoryTest, AClearedPageAndARemovedStickerCanBeUndoneTheNextDay)
{
    CSprite* dog = nullptr;
    Change([&] { dog = Add(kSticker0, 10, 10); });
    Change([&] { Add(kSticker2, 20, 12, true); });
    m_doc.SwitchPage(CAnimDoc::kSame);
    Change([&] {
        // The turn above rebuilt the page, so the old pointer is useless and the sticker is found
        // by a point inside it.
        dog = m_doc.GetSprites().HitTest(12, 12);
        dog->Invalidate(dog->GetRect());
        delete m_doc.GetSprites().Remove(dog);
    });
    Change([&] { m_doc.GetSprites().DeleteStickers(); });
    m_doc.SwitchPage(CAnimDoc::kSame);
    ASSERT_TRUE(m_doc.Undo());
    m_doc.SwitchPage(CAnimDoc::kSame);
    const std::vector<Sticker> shown = Stickers();
    ASSERT_EQ(m_states[3], shown);

    CNextDay next;
    EXPECT_EQ(shown, Stickers(next.m_doc));
    // The clear undone and then the removal; the clear can still be redone.
    ASSERT_TRUE(next.m_doc.Undo());
    EXPECT_EQ(m_states[2], Stickers(next.m_doc));
    ASSERT_TRUE(next.m_doc.Undo());
    EXPECT_EQ(m_states[1], Stickers(next.m_doc));
    // Three redos lead from state 1 over 2 and 3 to 4. The last is the clear that was undone
    // before the album was closed, so redo steps survive in the file too.
    ASSERT_EQ(CAnimDoc::kRedone, next.m_doc.Redo(104));
    ASSERT_EQ(CAnimDoc::kRedone, next.m_doc.Redo(104));
    ASSERT_EQ(CAnimDoc::kRedone, next.m_doc.Redo(104));
    EXPECT_EQ(m_states[4], Stickers(next.m_doc));
}

// Whatever became of the history file, the page is its page file's.
TEST_F(PageHistoryTest, AMissingDamagedOrForeignHistoryFileMeansNoHistoryAndTheSamePage)
{
    Change([&] { Add(kSticker0, 10, 10); });
    Change([&] { Add(kSticker3, 2, 2); });
    m_doc.SwitchPage(CAnimDoc::kSame);
    const std::string historyPath = CPageHistoryFile::PathFor(PagePath(1));
    const Bytes good = TempFolder::ReadBytes(historyPath);
    ASSERT_FALSE(good.empty());
    const Bytes page = TempFolder::ReadBytes(PagePath(1));

    // The same steps, leading to another page than the file shows.
    Bytes foreign = good;
    {
        // This history is valid in itself but ends on a page with another sticker. It can only be
        // refused by comparing its current page with the stickers from the page file.
        CPageHistory other;
        other.Record({});
        other.Record({CStickerRecord{kSticker29, 1, 1, 11, 0}});
        ASSERT_TRUE(CPageHistoryFile::Write(historyPath, other));
        foreign = TempFolder::ReadBytes(historyPath);
    }
    const auto cut = [&good](size_t keep) { return Bytes(good.begin(), good.begin() + keep); };
    // Overwrites four bytes at the given place in a copy of the good file. The offsets are not
    // multiples of four, such as 17 and 21, so memcpy is used instead of an int32_t pointer.
    const auto withInt = [&good](size_t at, int32_t value) {
        Bytes bytes = good;
        std::memcpy(&bytes[at], &value, sizeof value);
        return bytes;
    };
    // After the tag (4 + 13 bytes) and the version: the current page's count,
    // then its first record's sticker number.
    const size_t current = 4 + 13 + 4;
    Bytes trailing = good;
    trailing.push_back(0);
    const struct {
        const char* what;
        bool remove;
        Bytes bytes;
    } cases[] = {
        {"missing", true, {}},
        {"empty", false, {}},
        {"cut in a record", false, cut(good.size() - 7)},
        {"cut after the header", false, cut(current)},
        {"a wrong tag", false, withInt(4, 0x21212121)},
        {"a wrong version", false, withInt(4 + 13, 2)},
        {"a negative count", false, withInt(current, -1)},
        {"a count past any page", false, withInt(current, 1 << 30)},
        {"a sticker no album has", false, withInt(current + 4, 100000)},
        {"a byte past its end", false, trailing},
        {"another page's history", false, foreign},
    };
    for (const auto& c : cases) {
        if (c.remove)
            ::DeleteFileA(historyPath.c_str());
        else
            TempFolder::WriteBytes(historyPath, c.bytes);
        // A new document for each case, so that no history read for an earlier one remains. Undo
        // must fail, the page must be complete, and the page file must not be rewritten.
        CNextDay next;
        EXPECT_EQ(m_states.back(), Stickers(next.m_doc)) << c.what;
        EXPECT_FALSE(next.m_doc.Undo()) << c.what;
        EXPECT_EQ(m_states.back(), Stickers(next.m_doc)) << c.what;
        EXPECT_EQ(page, TempFolder::ReadBytes(PagePath(1))) << c.what;
    }
    // With the good bytes back the undo works again, which shows that the failures came from the
    // damaged files and not from the way the test opens the album.
    TempFolder::WriteBytes(historyPath, good);
    CNextDay next;
    ASSERT_TRUE(next.m_doc.Undo());
    EXPECT_EQ(m_states[1], Stickers(next.m_doc));
}

TEST(PageHistoryFileTest, AHistoryReadsBackAsItWasWrittenWithinTheStepLimit)
{
    CPageHistory written;
    // More pages are recorded than the step limit holds, so the oldest are dropped before writing.
    // With a limit of 50, the two undos leave 48 steps back and 2 forward. Place and flip change
    // with i, so steps in the wrong order would not match.
    for (int32_t i = 0; i < 55; ++i)
        written.Record({CStickerRecord{kSticker0, i, 2 * i, 11, i % 2}});
    written.Undo();
    written.Undo();
    TempFolder folder;
    ASSERT_TRUE(CPageHistoryFile::Write(folder.PathOf("h.undo"), written));
    CPageHistory read;
    // The page on show is handed in, and the history is accepted only if its current page is the
    // same. The result then goes into the last argument.
    ASSERT_TRUE(CPageHistoryFile::Read(folder.PathOf("h.undo"), written.Current(), read));
    ASSERT_EQ(written.UndoCount(), read.UndoCount());
    ASSERT_EQ(2u, read.RedoCount());
    for (size_t i = 0; i < written.UndoCount(); ++i)
        EXPECT_TRUE(IsSamePage(written.UndoSteps()[i], read.UndoSteps()[i])) << i;
    EXPECT_TRUE(IsSamePage(written.NextRedo(), read.NextRedo()));
    EXPECT_TRUE(IsSamePage(written.Current(), read.Current()));
    // Another page's history is left where it lies.
    CPageHistory untouched;
    // The empty page does not match the written one, so the read fails. The target must stay as it
    // was, knowing no page, so that a caller can go on with it as a fresh history.
    EXPECT_FALSE(CPageHistoryFile::Read(folder.PathOf("h.undo"), {}, untouched));
    EXPECT_FALSE(untouched.Knows());
}

TEST(AnimDocWithoutViewTest, ABackgroundWithNoViewDeletesTheSpritesAndIsRefused)
{
    CAnimDoc doc;
    // The test keeps ownership and passes only the bare pointer. The refused image must therefore
    // not be deleted by the document, as the unique_ptr frees it at the end.
    auto image = std::make_unique<CPackedDIB>(8, 8);
    // This test has no fixture to set anything up, so it switches logging off itself.
    g_bLoggingEnabled = false;
    EXPECT_FALSE(doc.SetBackground(nullptr, image.get()));
    EXPECT_EQ(nullptr, doc.GetBackground());
    EXPECT_FALSE(doc.SetBackground(nullptr, nullptr));
}

// The selector starts at page 1 of three. Forwards it goes 2, 0, 1, 2, wrapping from 2 to 0;
// backwards from there it goes 1, 0, 2, 1, wrapping from 0 to 2 and never reaching a negative
// page.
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
