#pragma once

#include <windows.h>

// What the page view asks of the screen around it: the palette button of a
// carried sticker and the chosen tool button pop back up, and the move hint
// is shown the first time a palette sticker is stuck.
class CPageViewHost
{
public:
    virtual void ReleasePaletteChoice() = 0;
    virtual void EndToolMode() = 0;
    virtual void ShowMoveHintOnce(HWND owner) = 0;
    // A sticker dragged from the palette shows its new-sticker hint once it
    // is stuck.
    virtual void ShowNewStickerHintOnce(HWND /*owner*/) {}

protected:
    ~CPageViewHost() = default;
};
