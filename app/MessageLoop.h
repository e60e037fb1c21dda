#pragma once

// Runs until WM_QUIT and returns its exit code.
int RunMessageLoop();
