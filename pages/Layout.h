#pragma once

// Where everything but the buttons stands on the program's one 1024 x 768
// screen, in its pixels: the main window, the title picture, the page window
// and the page label. The buttons stand in the album's table of its
// furniture (pages/Furniture.h).

const int kScreenWidth = 1024;
const int kScreenHeight = 768;

// The page, its backgrounds and the page window that shows it, whose
// top-left corner stands here in the main window.
const int kPageWidth = 844;
const int kPageHeight = 588;
const int kPageLeft = 90;
const int kPageTop = 90;

// The title screen's picture, centred on the screen, and the page label in
// the bar below the page.
const int kTitlePictureWidth = 460;
const int kTitlePictureHeight = 468;
const int kPageLabelLeft = 414;
const int kPageLabelTop = 705;
