#pragma once

#include <windows.h>

// The page saved soon after each change, and a failed save tried again on
// the schedule's pauses, from the message loop's idle step and, while a
// dialog or box of ours runs its own loop, from a timer that loop
// dispatches. Neither a carry, a held button nor a dialog holds it back;
// only a key's short pressed look and the time before the album runs do.
//
// Saves the pages when a save is due and may run now; true when it did.
bool RunDueSave(DWORD now);
// How long the loop may sleep before a save is due; INFINITE when none is.
DWORD DueSaveWaitMs(DWORD now);
// From here on every modal loop of ours runs the due saves.
void SaveDuringDialogs();
