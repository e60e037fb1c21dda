#pragma once

#include "graphics/CellTable.h"

// A button face or screen picture: the image data file it is read from and
// where its looks stand in it.
struct FaceDescriptor
{
    CellTable cellTable;
    const char* fileName;  // relative to the program folder
};
