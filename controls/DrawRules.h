#pragma once

#include <windows.h>

// How an owner-draw message becomes the look a button asks its face for.
// The program presses and releases its stay-down buttons with BM_SETSTATE
// on a button that does not have the focus, which the system reports as a
// selection with no other state bit; a highlight the system makes itself
// comes with the focus. The rules below tell the two apart.

// Answered when the button is not to be drawn at all.
const int kDrawNothing = -1;

// The quit, print, clear, information and page buttons, and the start
// button: pressed exactly while highlighted.
int MomentaryRequest(const DRAWITEMSTRUCT& item);

// The flip and remove buttons against the chosen tool, and the set tabs
// against the current set. `focused` is the button of the group that last
// drew itself with the focus; a focus draw makes this button it.
// `pressedInside` is 1 while the left button is held inside a button of
// the group.
int StayDownRequest(const DRAWITEMSTRUCT& item, int identifier, int chosen, int& focused, int pressedInside);

// A palette button: reset when the program releases it, otherwise the look
// its hover state names.
int PaletteRequest(const DRAWITEMSTRUCT& item, int hoverState);
