/*
 * Builds the file names and cell tables at compile time and answers lookups into them by index.
 * The numbered names are made in three stages, each pointing into the one before: the texts, the
 * pointers to them, and the palette faces that hold those pointers. Lookups by index go through
 * one range check and give null outside it, while the functions that return a whole table leave
 * the bounds to the caller. What they return is constant static data, valid for the whole run and
 * not to be freed.
 */
#include "pages/Catalogue.h"

#include <array>

namespace {

// "\data2\" + letter + SSII + ".dat" and the closing zero.
const int kNumberedNameLength = 17;
using NumberedName = std::array<char, kNumberedNameLength>;
using NumberedNames = std::array<NumberedName, kStickerCount>;

// Sticker 30 with letter 's' gives set 30 / 28 + 1 = 2 and index 30 % 28 + 1 = 3, so
// "\data2\s0203.dat"; the last one, 223, gives "\data2\s0828.dat". The parts fill the array
// exactly: 7 + 1 + 4 + 4 characters and the zero make 17. A longer folder or extension needs a
// larger kNumberedNameLength, or the tables no longer compile.
constexpr NumberedName MakeNumberedName(char letter, int number)
{
    const char folder[] = "\\data2\\";
    const char extension[] = ".dat";
    const int set = number / kStickersPerSet + 1;
    const int index = number % kStickersPerSet + 1;
    NumberedName name{};
    int at = 0;
    for (int i = 0; folder[i] != '\0'; ++i)
        name[at++] = folder[i];
    name[at++] = letter;
    // Tens and units are written separately to keep the leading zero. This holds up to 99, well
    // above the 8 sets and 28 stickers in use.
    name[at++] = static_cast<char>('0' + set / 10);
    name[at++] = static_cast<char>('0' + set % 10);
    name[at++] = static_cast<char>('0' + index / 10);
    name[at++] = static_cast<char>('0' + index % 10);
    for (int i = 0; extension[i] != '\0'; ++i)
        name[at++] = extension[i];
    name[at] = '\0';
    return name;
}

constexpr NumberedNames MakeNumberedNames(char letter)
{
    NumberedNames names{};
    for (int n = 0; n < kStickerCount; ++n)
        names[n] = MakeNumberedName(letter, n);
    return names;
}

// The pointers lead into the caller's array, so it has to outlive them. The name texts below are
// therefore named constants; a temporary passed here would leave every pointer dangling.
constexpr std::array<const char*, kStickerCount> PointersTo(const NumberedNames& names)
{
    std::array<const char*, kStickerCount> pointers{};
    for (int n = 0; n < kStickerCount; ++n)
        pointers[n] = names[n].data();
    return pointers;
}

constexpr NumberedNames kStickerNameTexts = MakeNumberedNames('s');
// Set numbers start at 01, so these names run from b0101 to b0828 and never meet the b00xx names
// of the tabs, tools, start button and page labels.
constexpr NumberedNames kPaletteNameTexts = MakeNumberedNames('b');
constexpr std::array<const char*, kStickerCount> kStickerImageNames = PointersTo(kStickerNameTexts);
constexpr std::array<const char*, kStickerCount> kPaletteFaceNames = PointersTo(kPaletteNameTexts);

// Released, hover, pressed and chosen, side by side.
constexpr Cell kPaletteCells[] = {{0, 0, 60, 60}, {60, 0, 60, 60}, {120, 0, 60, 60}, {180, 0, 60, 60}};

// Every palette face shares the one table of four cells; only the file name differs from sticker
// to sticker.
constexpr std::array<FaceDescriptor, kStickerCount> MakePaletteFaces()
{
    std::array<FaceDescriptor, kStickerCount> faces{};
    for (int n = 0; n < kStickerCount; ++n)
        faces[n] = FaceDescriptor{{4, kPaletteCells}, kPaletteFaceNames[n]};
    return faces;
}

constexpr std::array<FaceDescriptor, kStickerCount> kPaletteFaces = MakePaletteFaces();

// Released above pressed.
constexpr Cell kSetTabCells[] = {{0, 0, 60, 65}, {0, 65, 60, 65}};
// The quit button has cells of its own because its looks are 128 x 50, not the 64 x 60 of the
// other tools.
constexpr Cell kQuitCells[] = {{0, 0, 128, 50}, {0, 50, 128, 50}};
constexpr Cell kToolCells[] = {{0, 0, 64, 60}, {0, 60, 64, 60}};
// The page buttons have a table of their own with the tool buttons' values.
constexpr Cell kPageButtonCells[] = {{0, 0, 64, 60}, {0, 60, 64, 60}};
constexpr Cell kStartCells[] = {{0, 0, 124, 50}, {0, 50, 124, 50}};

constexpr const char* kSetTabFaceNames[kSetCount] = {
    "\\data2\\b0004.dat", "\\data2\\b0005.dat", "\\data2\\b0006.dat", "\\data2\\b0007.dat",
    "\\data2\\b0008.dat", "\\data2\\b0009.dat", "\\data2\\b0010.dat", "\\data2\\b0011.dat",
};

constexpr FaceDescriptor kSetTabFaces[kSetCount] = {
    {{2, kSetTabCells}, kSetTabFaceNames[0]}, {{2, kSetTabCells}, kSetTabFaceNames[1]},
    {{2, kSetTabCells}, kSetTabFaceNames[2]}, {{2, kSetTabCells}, kSetTabFaceNames[3]},
    {{2, kSetTabCells}, kSetTabFaceNames[4]}, {{2, kSetTabCells}, kSetTabFaceNames[5]},
    {{2, kSetTabCells}, kSetTabFaceNames[6]}, {{2, kSetTabCells}, kSetTabFaceNames[7]},
};

// In the order of the commands 1001 to 1008.
constexpr const char* kToolButtonFaceNames[kToolButtonCount] = {
    "\\data2\\b0015.dat",  // quit
    "\\data2\\b0014.dat",  // print
    "\\data2\\b0001.dat",  // clear the page
    "\\data2\\b0003.dat",  // flip tool
    "\\data2\\b0016.dat",  // remove tool
    "\\data2\\b0012.dat",  // information
    "\\data2\\b0018.dat",  // previous page
    "\\data2\\b0002.dat",  // next page
};

// Entry i takes name i, so this table and the names above have to be reordered together. The cells
// must follow too: entry 0 is the quit button with its wider looks, and the last two are the page
// buttons.
constexpr FaceDescriptor kToolButtonFaces[kToolButtonCount] = {
    {{2, kQuitCells}, kToolButtonFaceNames[0]},       {{2, kToolCells}, kToolButtonFaceNames[1]},
    {{2, kToolCells}, kToolButtonFaceNames[2]},       {{2, kToolCells}, kToolButtonFaceNames[3]},
    {{2, kToolCells}, kToolButtonFaceNames[4]},       {{2, kToolCells}, kToolButtonFaceNames[5]},
    {{2, kPageButtonCells}, kToolButtonFaceNames[6]}, {{2, kPageButtonCells}, kToolButtonFaceNames[7]},
};

constexpr FaceDescriptor kStartButtonFace = {{2, kStartCells}, "\\data2\\b0013.dat"};

constexpr Cell kTitleCells[] = {{0, 0, 460, 468}};
// The two bars lie one above the other in their image, the side bars next to each other in theirs.
// Together they frame the page exactly: 90 + 844 + 90 = 1024 across and 90 + 588 + 90 = 768 down.
constexpr Cell kHorizontalBarCells[] = {{0, 0, 1024, 90}, {0, 90, 1024, 90}};
constexpr Cell kSideBarCells[] = {{0, 0, 90, 588}, {90, 0, 90, 588}};

const int kPageLabelCount = 26;

// The labels are stacked in one column, 40 pixels each: label 2 starts at y = 80 and the last,
// label 25, at y = 1000. There are more labels than the three pages, so only the first three have
// a page to name.
constexpr std::array<Cell, kPageLabelCount> MakePageLabelCells()
{
    std::array<Cell, kPageLabelCount> cells{};
    for (int k = 0; k < kPageLabelCount; ++k)
        cells[k] = Cell{0, 40 * k, 196, 40};
    return cells;
}

constexpr std::array<Cell, kPageLabelCount> kPageLabelCells = MakePageLabelCells();

// In the order of ScreenPicture.
constexpr FaceDescriptor kScreenPictures[kScreenPictureCount] = {
    {{1, kTitleCells}, "\\data2\\m0001.dat"},
    {{1, kTitleCells}, "\\data2\\m0005.dat"},
    {{2, kHorizontalBarCells}, "\\data2\\m0006.dat"},
    {{2, kSideBarCells}, "\\data2\\m0003.dat"},
    {{kPageLabelCount, kPageLabelCells.data()}, "\\data2\\b0017.dat"},
};

constexpr const char* kBackgroundNames[kPageCount] = {
    "\\data2\\p0000.dat",
    "\\data2\\p0001.dat",
    "\\data2\\p0002.dat",
};

// Indexed by page like the backgrounds above, so entry k of both tables must belong to the same
// page.
constexpr const char* kPageFileNames[kPageCount] = {
    "\\save2\\buy_me.sav",
    "\\save2\\page01.sav",
    "\\save2\\page02.sav",
};

// One image holds the four corners side by side. The right-hand pieces stand
// 8 pixels in from the right edge of the 844 x 588 page, the lower ones 8 in
// from the bottom; layers 1 to 4 keep them above every sticker.
constexpr CornerPieceRecord kCornerPieces[kCornerPieceCount] = {
    {1, 4, 0, 0, 0, 0, 1, "\\data2\\m0002.dat"},
    {1, 4, 0, 1, 836, 0, 2, "\\data2\\m0002.dat"},
    {1, 4, 0, 2, 0, 580, 3, "\\data2\\m0002.dat"},
    {1, 4, 0, 3, 836, 580, 4, "\\data2\\m0002.dat"},
};

// Accepts 0 to count - 1: for the stickers 223 is found, while -1 and 224 give null. The result
// points at the entry inside the table, not at a copy.
template <typename T>
const T* EntryOf(const T* table, int count, int index)
{
    return index >= 0 && index < count ? &table[index] : nullptr;
}

}  // namespace

const char* StickerImageName(int number)
{
    // The entry is itself a pointer, so the lookup yields a pointer to a pointer, which has to be
    // tested before it is followed.
    const char* const* name = EntryOf(kStickerImageNames.data(), kStickerCount, number);
    return name != nullptr ? *name : nullptr;
}

const FaceDescriptor* PaletteButtonEntry(int number) { return EntryOf(kPaletteFaces.data(), kStickerCount, number); }

const FaceDescriptor* SetTabEntry(int set) { return EntryOf(kSetTabFaces, kSetCount, set); }

const FaceDescriptor* ToolButtonEntry(int index) { return EntryOf(kToolButtonFaces, kToolButtonCount, index); }

const FaceDescriptor* StartButtonFace() { return &kStartButtonFace; }

const FaceDescriptor* ScreenPictureFace(ScreenPicture picture)
{
    // The enumerator's value is the table index, so a new picture needs its place in the enum, its
    // entry in the table and a higher kScreenPictureCount.
    return EntryOf(kScreenPictures, kScreenPictureCount, static_cast<int>(picture));
}

const char* BackgroundName(int page)
{
    const char* const* name = EntryOf(kBackgroundNames, kPageCount, page);
    return name != nullptr ? *name : nullptr;
}

const char* PageFileName(int page)
{
    const char* const* name = EntryOf(kPageFileNames, kPageCount, page);
    return name != nullptr ? *name : nullptr;
}

const CornerPieceRecord* CornerPieceTable() { return kCornerPieces; }

const CornerPieceRecord* CornerPieceEntry(int corner) { return EntryOf(kCornerPieces, kCornerPieceCount, corner); }

// This and the tables below have no closing null entry; a loop over them has to stop at the
// matching count constant.
const char* const* StickerImageNames() { return kStickerImageNames.data(); }

const char* const* PaletteFaceNames() { return kPaletteFaceNames.data(); }

const char* const* ToolButtonFaceNames() { return kToolButtonFaceNames; }

const char* const* SetTabFaceNames() { return kSetTabFaceNames; }

const char* const* BackgroundNames() { return kBackgroundNames; }
