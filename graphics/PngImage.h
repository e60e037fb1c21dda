#pragma once

#include "graphics/PackedDIB.h"

#include <windows.h>

#include <vector>

// An image as the bytes of a PNG file, made by the system's own encoder
// (the Windows Imaging Component), so the program needs no image library of
// its own. Every pixel keeps its colour exactly. False, with nothing in
// png, when the image has no pixels or the encoder fails; the failure is
// logged.
bool EncodePng(const CPackedDIB& image, std::vector<BYTE>& png);
