#pragma once

// Where the program's global objects meet: the page document, its view and
// the hand on it are linked with the screen round the page and the cursors,
// and the button procedures get the screen they report to. Called once by
// the entry point, before the main window is made. One link is made
// elsewhere: the page document hands the sprites the pictures they share
// (CSprite::ShareImages) when it first builds a page, and takes them back
// when it goes.
void ConnectObjects();
