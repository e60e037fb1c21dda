#pragma once

// The command numbers (IDM_...) come from the album's table of its buttons
// and keys, tools/art/data/furniture.py: every button's control identifier
// is the command it sends to the main window, and the keys run the same
// numbers.
#include "pages/FurnitureIds.h"

// None, in every field that holds an identifier.
const int kNoIdentifier = 0xFFFF;
