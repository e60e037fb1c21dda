/*
 * Flips one sticker; the page hand then plays the sound and notes the change.
 */
#include "app/FlipTool.h"

#include "controls/CursorSet.h"
#include "graphics/Sprite.h"
#include "support/OptionsFile.h"

void CFlipTool::Use(CSpriteList& /*sprites*/, CSprite& sticker) const
{
    sticker.Invalidate(sticker.GetRect());
    sticker.ToggleFlip();
}

int CFlipTool::Cursor() const { return CCursorSet::kFlipTool; }

// A left click ends with this look even on empty page.
int CFlipTool::CursorAfterUse() const { return CCursorSet::kHand; }

int& CFlipTool::HintFlag() const { return g_flipHint; }
