/*
 * Deletes the clicked sticker and supplies the tool's cursors and hint flag.
 */
#include "app/RemoveTool.h"

#include "controls/CursorSet.h"
#include "graphics/Sprite.h"
#include "pages/SpriteList.h"
#include "support/OptionsFile.h"

void CRemoveTool::Use(CSpriteList& sprites, CSprite& sticker) const
{
    // Comes before the delete, because the rectangle is read from the sticker itself.
    sticker.Invalidate(sticker.GetRect());
    delete sprites.Remove(&sticker);
}

int CRemoveTool::Cursor() const { return CCursorSet::kRemoveTool; }

int CRemoveTool::CursorAfterUse() const { return CCursorSet::kArrow; }

int& CRemoveTool::HintFlag() const { return g_removeHint; }
