#pragma once

// The one place where the program's global objects meet: the page document,
// its view and the hand on it are linked with the screen round the page and
// the cursors, and the button procedures get the screen they report to. Called once by the entry point,
// before the main window is made; nothing connects itself anywhere else.
void ConnectObjects();
