#pragma once

#include <cstdint>

// One look of a face picture: where it stands in the image, in top-down
// pixel coordinates.
struct Cell
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The cells of one face picture, one per look (button state or screen part).
// The cells themselves are constant tables kept by whoever owns the face.
struct CellTable
{
    int32_t count;
    const Cell* cells;
};
