#pragma once

#include "app/Tool.h"

// The remove tool: the sticker clicked leaves the page; the arrow shows
// after the click.
class CRemoveTool final : public CTool
{
public:
    using CTool::CTool;
    void Use(CSpriteList& sprites, CSprite& sticker) const override;
    int Cursor() const override;
    int CursorAfterUse() const override;
    int& HintFlag() const override;
    const char* HintFace() const override { return "RemoveStkrDialogBkg"; }
};
