#pragma once

#include <cstdint>

// How one corner piece is cut from its image and where it stands: the page
// document makes a frame sprite from each of the catalogue's four records.
struct CornerPieceRecord
{
    int32_t rows;
    int32_t columns;
    int32_t row;
    int32_t column;
    int32_t x;
    int32_t y;
    int32_t layer;
    char fileName[64];  // relative to the program folder
};
