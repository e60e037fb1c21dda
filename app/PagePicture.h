#pragma once

#include <windows.h>

#include <string>

// Ctrl+S, a parent's key: the page exactly as the screen shows it, kept as a
// PNG picture in the account's Pictures folder, in "Pictures\Plakora 2\",
// made when missing, under the date and time ("Plakora 2 2026-12-21
// 19-30-05.png"), never over a picture kept before. The stick sound is the
// only sign. Where it cannot be written, nothing changes but a line of the
// log. True when the picture was kept.
bool KeepPagePicture(HWND mainWindow);

// The name a picture kept at that local time takes, before its extension.
std::string PagePictureStem(const SYSTEMTIME& time);
