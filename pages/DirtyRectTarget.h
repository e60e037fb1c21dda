#pragma once

#include <windows.h>

// Where the sprite list sends the rectangles of the page that must be drawn
// again: the off-screen buffer of the page view.
class CDirtyRectTarget
{
public:
    virtual void AddDirtyRect(const RECT& rect) = 0;

protected:
    ~CDirtyRectTarget() = default;
};
