#pragma once

// The one place where the program's global objects meet: the page view gets
// its document, the screen round it and the cursors, the document its view, the button
// procedures the screen they report to. Called once by the entry point,
// before the main window is made; nothing connects itself anywhere else.
void ConnectObjects();
