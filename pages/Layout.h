#pragma once

// Where everything stands on the program's one 1024 x 768 screen, in its
// pixels. The main window, the title picture, the page window, the button
// tables and the button procedures all take their sizes from here.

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

// The buttons. The quit button is wider than the other tool buttons, but
// the tool buttons' procedure measures it with the same bounds.
const int kStartButtonWidth = 124;
const int kStartButtonHeight = 50;
const int kQuitButtonWidth = 128;
const int kQuitButtonHeight = 50;
const int kToolButtonWidth = 64;
const int kToolButtonHeight = 60;
const int kTabWidth = 60;
const int kTabHeight = 65;
const int kPaletteButtonSize = 60;
