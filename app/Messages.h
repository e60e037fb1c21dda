#pragma once

// Private messages of the main window.
enum : unsigned {
    MSG_CREATE_PAGE_WINDOW = 2024,  // create the page window, then the current screen's controls
    MSG_CREATE_CONTROLS = 2025,     // create the current screen's controls
};
