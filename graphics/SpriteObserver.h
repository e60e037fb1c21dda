#pragma once

#include <windows.h>

class CSprite;

// What a sprite reports to its observer; SpriteChanged receives one of them.
enum SpriteChange
{
    kSpriteLayerChanged = 1,  // first: the sprite's rectangle
    kSpriteMoved = 2,         // first: before the move, second: after it
    kSpriteFrameChanged = 4,  // first: the sprite's rectangle
    kSpriteInvalidated = 8,   // first: the rectangle to redraw
};

// Told of every change of a sprite that affects what the page shows.
class CSpriteObserver
{
public:
    virtual void SpriteChanged(CSprite* sprite, int changeFlags, const RECT& first, const RECT* second) = 0;

protected:
    ~CSpriteObserver() = default;
};
