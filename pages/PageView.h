#pragma once

#include "pages/DirtyRectTarget.h"

#include <windows.h>

class CPackedDIB;
class CSprite;

// What the page document needs of the page view: it takes each new
// background and has each new sprite drawn; the sprites' changes reach it as
// dirty rectangles through the sprite list.
class CPageView : public CDirtyRectTarget
{
public:
    // Rebuilds the off-screen page at the background's size; false when it
    // could not.
    virtual bool NewBackground(HWND window, CPackedDIB* background) = 0;
    virtual void OnSpriteAdded(CSprite* sprite) = 0;

protected:
    ~CPageView() = default;
};
