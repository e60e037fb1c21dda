/*
 * Pins the catalogue's lookups to literal file names, cell rectangles and page positions, so a
 * changed table entry has to be changed here as well. Several lookups come in two forms, a
 * function that answers null outside its range and a plain table indexed directly. Where both
 * exist the tests compare the pointers they return, which proves that they hand out the same entry
 * and not merely equal text. Entries are asserted non-null or counted before most cells are read,
 * so a missing one ends that test instead of crashing the run.
 */
#include "pages/Catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Makes EXPECT_EQ compare characters, since two const char pointers would be compared by address.
// A null name turns into readable text, because building a std::string from null is undefined.
std::string Text(const char* name) { return name != nullptr ? name : "(none)"; }

// The number splits as set = n / 28 + 1 and index = n % 28 + 1. For 223 that is 7 + 1 and 27 + 1,
// giving 0828; 27 and 28 sit on either side of the first change of set.
TEST(CatalogueTest, StickerAndPaletteNamesCountSetAndIndexFromOne)
{
    const struct {
        int number;
        const char* sticker;
        const char* palette;
    } cases[] = {
        {0, "\\data2\\s0101.dat", "\\data2\\b0101.dat"},
        {27, "\\data2\\s0128.dat", "\\data2\\b0128.dat"},
        {28, "\\data2\\s0201.dat", "\\data2\\b0201.dat"},
        {111, "\\data2\\s0428.dat", "\\data2\\b0428.dat"},
        {223, "\\data2\\s0828.dat", "\\data2\\b0828.dat"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sticker, Text(StickerImageName(c.number))) << c.number;
        // ASSERT and not EXPECT, because the next line dereferences the entry.
        ASSERT_NE(nullptr, PaletteButtonEntry(c.number)) << c.number;
        EXPECT_EQ(c.palette, Text(PaletteButtonEntry(c.number)->fileName)) << c.number;
        // Compares addresses on purpose: the checked lookup must return the table's own string.
        EXPECT_EQ(StickerImageName(c.number), StickerImageNames()[c.number]);
        EXPECT_EQ(PaletteButtonEntry(c.number)->fileName, PaletteFaceNames()[c.number]);
    }
}

// Each range is tried just below its start and at its count, the first number past its end.
// Callers can therefore pass an unchecked index and test the result for null.
TEST(CatalogueTest, EveryIndexOutsideItsRangeHasNoEntry)
{
    for (int n : {-1, kStickerCount, 100000, -100000}) {
        EXPECT_EQ(nullptr, StickerImageName(n)) << n;
        EXPECT_EQ(nullptr, PaletteButtonEntry(n)) << n;
    }
    for (int n : {-1, kSetCount}) {
        EXPECT_EQ(nullptr, SetTabEntry(n)) << n;
        EXPECT_EQ(nullptr, ToolButtonEntry(n)) << n;
    }
    for (int n : {-1, kPageCount}) {
        EXPECT_EQ(nullptr, BackgroundName(n)) << n;
        EXPECT_EQ(nullptr, PageFileName(n)) << n;
    }
    EXPECT_EQ(nullptr, CornerPieceEntry(-1));
    EXPECT_EQ(nullptr, CornerPieceEntry(kCornerPieceCount));
    EXPECT_EQ(nullptr, ScreenPictureFace(static_cast<ScreenPicture>(kScreenPictureCount)));
}

TEST(CatalogueTest, TheStickerAndPaletteTablesNameEveryFileOnceInNumberOrder)
{
    std::set<std::string> seen;
    for (int n = 0; n < kStickerCount; ++n) {
        const std::string sticker = StickerImageNames()[n];
        const std::string palette = PaletteFaceNames()[n];
        char expected[8];
        // Four digits and the terminator fit the eight bytes. For n = 28 this writes 0201, the
        // first name of the second set.
        std::snprintf(expected, sizeof expected, "%02d%02d", n / 28 + 1, n % 28 + 1);
        EXPECT_EQ(std::string("\\data2\\s") + expected + ".dat", sticker);
        EXPECT_EQ(std::string("\\data2\\b") + expected + ".dat", palette);
        seen.insert(sticker);
        seen.insert(palette);
    }
    // The set drops duplicates, so this size is reached only if no name is repeated within a table
    // or shared between the two.
    EXPECT_EQ(2u * kStickerCount, seen.size());
}

TEST(CatalogueTest, EveryPaletteFaceHasFourLooksSideBySide)
{
    // Samples the first and last numbers of the eight sets of 28, not the whole table.
    for (int n : {0, 223}) {
        const CellTable& table = PaletteButtonEntry(n)->cellTable;
        ASSERT_EQ(4, table.count);
        for (int k = 0; k < 4; ++k) {
            // Looks are 60 wide and touch each other, so the fourth starts at x = 180 and the
            // strip is 240 wide.
            EXPECT_EQ(60 * k, table.cells[k].x);
            EXPECT_EQ(0, table.cells[k].y);
            EXPECT_EQ(60, table.cells[k].width);
            EXPECT_EQ(60, table.cells[k].height);
        }
    }
}

TEST(CatalogueTest, SetTabsRunFromB0004AndHaveTwoLooksOneAboveTheOther)
{
    // The eight sets every album has; a further set's tab names its own file.
    for (int set = 0; set < 8; ++set) {
        char expected[32];
        // Tab files start at number 4: set 0 gives b0004 and set 7 gives b0011.
        std::snprintf(expected, sizeof expected, "\\data2\\b%04d.dat", set + 4);
        ASSERT_NE(nullptr, SetTabEntry(set));
        EXPECT_EQ(expected, Text(SetTabEntry(set)->fileName));
        EXPECT_EQ(SetTabEntry(set)->fileName, SetTabFaceNames()[set]);
        const CellTable& table = SetTabEntry(set)->cellTable;
        ASSERT_EQ(2, table.count);
        // The second look starts at 65, which is also its height, so it lies directly below a
        // first look of equal size.
        EXPECT_EQ(65, table.cells[1].y);
        EXPECT_EQ(60, table.cells[1].width);
        EXPECT_EQ(65, table.cells[1].height);
    }
}

// Command numbers and file numbers run in different orders: 1002 uses b0014 while 1008 uses b0002.
// The commands are written as literals, so renumbering them fails here.
TEST(CatalogueTest, ToolButtonsFollowTheCommandsNotTheFileNumbers)
{
    const struct {
        int command;
        const char* file;
        int width, height;
    } cases[] = {
        {1001, "\\data2\\b0015.dat", 128, 50}, {1002, "\\data2\\b0014.dat", 64, 60},
        {1003, "\\data2\\b0001.dat", 64, 60},  {1004, "\\data2\\b0003.dat", 64, 60},
        {1005, "\\data2\\b0016.dat", 64, 60},  {1006, "\\data2\\b0012.dat", 64, 60},
        {1007, "\\data2\\b0018.dat", 64, 60},  {1008, "\\data2\\b0002.dat", 64, 60},
    };
    for (const auto& c : cases) {
        // Subtracting IDM_QUIT, the first tool command, turns a command into the index the table
        // expects.
        const FaceDescriptor* face = ToolButtonEntry(c.command - IDM_QUIT);
        ASSERT_NE(nullptr, face) << c.command;
        EXPECT_EQ(c.file, Text(face->fileName)) << c.command;
        EXPECT_EQ(face->fileName, ToolButtonFaceNames()[c.command - IDM_QUIT]);
        ASSERT_EQ(2, face->cellTable.count) << c.command;
        const Cell& released = face->cellTable.cells[0];
        const Cell& pressed = face->cellTable.cells[1];
        EXPECT_EQ(0, released.y);
        // The pressed look begins where the released one ends, so its y equals the button's
        // height: 50 for command 1001, 60 for the others.
        EXPECT_EQ(c.height, pressed.y) << c.command;
        EXPECT_EQ(c.width, pressed.width) << c.command;
        EXPECT_EQ(c.height, pressed.height) << c.command;
    }
    // The page buttons keep a table of their own.
    EXPECT_NE(ToolButtonEntry(1002 - IDM_QUIT)->cellTable.cells,
              ToolButtonEntry(1007 - IDM_QUIT)->cellTable.cells);
    // Both tables hold cells of the same size, so only the address of the cells can tell a shared
    // table from a separate one.
    EXPECT_EQ(ToolButtonEntry(1007 - IDM_QUIT)->cellTable.cells,
              ToolButtonEntry(1008 - IDM_QUIT)->cellTable.cells);
}

TEST(CatalogueTest, TheStartButtonAndTheScreenPicturesHaveTheirFilesAndCells)
{
    const FaceDescriptor* start = StartButtonFace();
    EXPECT_EQ("\\data2\\b0013.dat", Text(start->fileName));
    ASSERT_EQ(2, start->cellTable.count);
    EXPECT_EQ(124, start->cellTable.cells[1].width);
    EXPECT_EQ(50, start->cellTable.cells[1].y);

    const struct {
        ScreenPicture picture;
        const char* file;
        int count;
        // Checking the last cell together with the count covers the spacing: 26 labels of height
        // 40 put the last one at 25 * 40 = 1000. The side bars advance along x instead, the second
        // starting at 90.
        Cell last;
    } cases[] = {
        {ScreenPicture::TitleBackdrop, "\\data2\\m0001.dat", 1, {0, 0, 460, 468}},
        {ScreenPicture::TitlePicture, "\\data2\\m0005.dat", 1, {0, 0, 460, 468}},
        {ScreenPicture::HorizontalBars, "\\data2\\m0006.dat", 2, {0, 90, 1024, 90}},
        {ScreenPicture::SideBars, "\\data2\\m0003.dat", 2, {90, 0, 90, 588}},
        {ScreenPicture::PageLabels, "\\data2\\b0017.dat", 26, {0, 1000, 196, 40}},
    };
    for (const auto& c : cases) {
        const FaceDescriptor* face = ScreenPictureFace(c.picture);
        ASSERT_NE(nullptr, face) << c.file;
        EXPECT_EQ(c.file, Text(face->fileName));
        ASSERT_EQ(c.count, face->cellTable.count) << c.file;
        // Within the table only because the count was asserted just before.
        const Cell& last = face->cellTable.cells[c.count - 1];
        EXPECT_EQ(c.last.x, last.x) << c.file;
        EXPECT_EQ(c.last.y, last.y) << c.file;
        EXPECT_EQ(c.last.width, last.width) << c.file;
        EXPECT_EQ(c.last.height, last.height) << c.file;
    }
    // Page 0's label is the picture's rows 0 to 39.
    const Cell& first = ScreenPictureFace(ScreenPicture::PageLabels)->cellTable.cells[0];
    EXPECT_EQ(0, first.y);
    EXPECT_EQ(40, first.height);
}

// Backgrounds are numbered from zero like the pages, but page 0's page file breaks the pattern
// with a name of its own.
TEST(CatalogueTest, EachPageHasItsBackgroundAndItsPageFile)
{
    const struct {
        int page;
        const char* background;
        const char* pageFile;
    } cases[] = {
        {0, "\\data2\\p0000.dat", "\\save2\\buy_me.sav"},
        {1, "\\data2\\p0001.dat", "\\save2\\page01.sav"},
        {2, "\\data2\\p0002.dat", "\\save2\\page02.sav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.background, Text(BackgroundName(c.page)));
        EXPECT_EQ(BackgroundName(c.page), BackgroundNames()[c.page]);
        EXPECT_EQ(c.pageFile, Text(PageFileName(c.page)));
    }
}

// All four pieces share one picture cut into one row of four columns, and piece i takes column i.
// Layers 1 to 4 follow the same order: top left, top right, bottom left, bottom right.
TEST(CatalogueTest, TheFourCornerPiecesAreOneRowOfFourFramesAtThePageCorners)
{
    const struct {
        int column, x, y, layer;
    } cases[] = {{0, 0, 0, 1}, {1, 836, 0, 2}, {2, 0, 580, 3}, {3, 836, 580, 4}};
    // The loop indexes cases by the catalogue's count, so another corner piece needs another row
    // above.
    for (int i = 0; i < kCornerPieceCount; ++i) {
        const CornerPieceRecord& record = CornerPieceTable()[i];
        EXPECT_EQ(&record, CornerPieceEntry(i));
        EXPECT_EQ(1, record.rows);
        EXPECT_EQ(4, record.columns);
        EXPECT_EQ(0, record.row);
        EXPECT_EQ(cases[i].column, record.column);
        EXPECT_EQ(cases[i].x, record.x);
        EXPECT_EQ(cases[i].y, record.y);
        EXPECT_EQ(cases[i].layer, record.layer);
        EXPECT_STREQ("\\data2\\m0002.dat", record.fileName);
    }
}

}  // namespace
