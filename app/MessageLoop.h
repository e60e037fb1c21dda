#pragma once

// Whether the program is the active application; while it is not, the loop
// blocks instead of polling.
extern int g_appActive;

// Runs until WM_QUIT and returns its exit code.
int RunMessageLoop();
