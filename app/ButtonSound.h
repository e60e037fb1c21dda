#pragma once

#include "pages/Furniture.h"

#include <windows.h>

// Plays the sound that the album's table of its furniture names for a
// button, from the module that owns the window; nothing for a row that
// names none.
void PlayButtonSound(HWND window, FurnitureSound sound);
