#include "pages/Catalogue.h"

#include <array>

namespace {

// Released, hover, pressed and chosen, side by side: the palette row's cells.
const CellTable& PaletteCells()
{
    return GroupRow(ButtonGroup::kPalette, 0)->face.cellTable;
}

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
    const char* const* name = EntryOf(StickerImageNames(), kStickerCount, number);
    return name != nullptr ? *name : nullptr;
}

const FaceDescriptor* PaletteButtonEntry(int number)
{
    // Filled on the first call, so that it is complete for any global
    // object that asks while it is being constructed.
    static const std::array<FaceDescriptor, kStickerCount> faces = [] {
        std::array<FaceDescriptor, kStickerCount> made{};
        for (int n = 0; n < kStickerCount; ++n)
            made[n] = FaceDescriptor{PaletteCells(), PaletteFaceNames()[n]};
        return made;
    }();
    return EntryOf(faces.data(), kStickerCount, number);
}

const FaceDescriptor* SetTabEntry(int set)
{
    const FurnitureRow* row = GroupRow(ButtonGroup::kTabs, set);
    return row != nullptr ? &row->face : nullptr;
}

const FaceDescriptor* ToolButtonEntry(int index)
{
    const FurnitureRow* row = GroupRow(ButtonGroup::kTools, index);
    return row != nullptr ? &row->face : nullptr;
}

const FaceDescriptor* StartButtonFace() { return &FindFurniture(IDM_START)->face; }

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

const char* const* StickerImageNames() { return FurnitureStickerNames(); }

const char* const* PaletteFaceNames() { return FurniturePaletteFaceNames(); }

namespace {

// A group's face names in its order, made on the first call.
template <ButtonGroup Group, int Count>
const char* const* FaceNamesOf()
{
    static const std::array<const char*, Count> names = [] {
        std::array<const char*, Count> made{};
        for (int i = 0; i < Count; ++i)
            made[i] = GroupRow(Group, i)->face.fileName;
        return made;
    }();
    return names.data();
}

}  // namespace

const char* const* ToolButtonFaceNames() { return FaceNamesOf<ButtonGroup::kTools, kToolButtonCount>(); }

const char* const* SetTabFaceNames() { return FaceNamesOf<ButtonGroup::kTabs, kSetCount>(); }

const char* const* BackgroundNames() { return kBackgroundNames; }
