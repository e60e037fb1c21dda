#pragma once

// The command numbers. Every button's control identifier is the command it
// sends to the main window, and the keys post the same numbers.
enum : int {
    IDM_START = 1000,
    IDM_QUIT = 1001,
    IDM_PRINT = 1002,
    IDM_CLEAR = 1003,
    IDM_FLIP = 1004,
    IDM_REMOVE = 1005,
    IDM_INFO = 1006,
    IDM_PREV_PAGE = 1007,
    IDM_NEXT_PAGE = 1008,
    IDM_SET_1 = 1009,
    IDM_SET_8 = 1016,
    IDM_PALETTE_1 = 1017,
    IDM_PALETTE_28 = 1044,
};

// None, in every field that holds an identifier.
const int kNoIdentifier = 0xFFFF;
