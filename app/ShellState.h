#pragma once

// How far the program has come and whether it is the application in front:
// the two facts the main window, the commands and the loop all read.
//
// The phase: the title screen; the album screen chosen but not yet painted;
// the album screen painted (from then on the loop keeps the page up to
// date).
enum ShellPhase { kTitlePhase = 0, kAlbumStarting = 1, kAlbumRunning = 2 };

struct CShellState
{
    int phase = kTitlePhase;
    // While another application is in front the loop blocks instead of
    // polling.
    int appActive = 1;
};

extern CShellState g_shellState;
