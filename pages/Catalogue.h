#pragma once

#include "pages/CornerPieceRecord.h"
#include "pages/FaceDescriptor.h"
#include "pages/Furniture.h"
#include "pages/Layout.h"

// Every file the program reads or keeps, by fixed name relative to the
// program folder: sticker images, button faces, screen pictures, page
// backgrounds, page files and the corner pieces. The buttons' faces and the
// sticker names come from the album's table of its furniture
// (pages/Furniture.h). Every lookup answers at any time, also for global
// objects while they are being constructed.
//
// Sets and stickers count from 0 here and from 1 in the file names: sticker
// number n = 28 x set + index is named with set n / 28 + 1 and index
// n % 28 + 1, two digits each. Every lookup answers none for an index
// outside its range.

const int kSetCount = kFurnitureSetCount;
const int kStickersPerSet = kFurniturePaletteButtonCount;
const int kStickerCount = kSetCount * kStickersPerSet;
const int kToolButtonCount = kFurnitureToolButtonCount;
const int kPageCount = 3;
const int kCornerPieceCount = 4;

// The pictures of the title and album screens.
enum class ScreenPicture
{
    TitleBackdrop,   // tiled by its top-left 8 x 8 pixels
    TitlePicture,
    HorizontalBars,  // cell 0 the top bar, cell 1 the bottom bar
    SideBars,        // cell 0 the left bar, cell 1 the right bar
    PageLabels,      // cell k names page k
};
const int kScreenPictureCount = 5;

// The sticker at place `index` of set `set`, both counted from 0.
inline int StickerNumber(int set, int index)
{
    return kStickersPerSet * set + index;
}

// The sticker's picture on the page, by sticker number.
const char* StickerImageName(int number);
// The palette button face of a sticker, four 60 x 60 looks side by side.
const FaceDescriptor* PaletteButtonEntry(int number);
// The tab of a set, counted from 0.
const FaceDescriptor* SetTabEntry(int set);
// The tool button at place `index` of the tool group, in command order
// from IDM_QUIT.
const FaceDescriptor* ToolButtonEntry(int index);
const FaceDescriptor* StartButtonFace();
const FaceDescriptor* ScreenPictureFace(ScreenPicture picture);
// Page 0 to 2.
const char* BackgroundName(int page);
const char* PageFileName(int page);
// The four corner pieces, kCornerPieceCount records in the order the page
// document adds them.
const CornerPieceRecord* CornerPieceTable();
const CornerPieceRecord* CornerPieceEntry(int corner);

// The tables' file names in table order, for walking them all: the sticker
// images and palette faces (kStickerCount each), the tool buttons in command
// order and the set tabs (kToolButtonCount and kSetCount), the backgrounds
// (kPageCount).
const char* const* StickerImageNames();
const char* const* PaletteFaceNames();
const char* const* ToolButtonFaceNames();
const char* const* SetTabFaceNames();
const char* const* BackgroundNames();
