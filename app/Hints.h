#pragma once

#include <windows.h>

// The once-only hints: the first time an action happens its hint dialog is
// shown, the flag is cleared and the options file written at once, so the
// hint never comes again, not even after a restart.
void ShowHintOnce(int& hintFlag, HWND owner, const char* faceName);
