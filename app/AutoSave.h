#pragma once

#include <windows.h>

// The page saved soon after each change, from the message loop's idle step:
// never while the child holds a sticker or a button, while a key's look or a
// dialog is under way, or before the album runs.
//
// Saves the page when a save is due and may run now; true when it did.
bool RunDueSave(DWORD now);
// How long the loop may sleep before a save is due; INFINITE when none is.
DWORD DueSaveWaitMs(DWORD now);
