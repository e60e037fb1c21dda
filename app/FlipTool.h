#pragma once

#include "app/Tool.h"

// The flip tool: the sticker clicked turns left to right; the hand shows
// after the click.
class CFlipTool final : public CTool
{
public:
    using CTool::CTool;
    void Use(CSpriteList& sprites, CSprite& sticker) const override;
    int Cursor() const override;
    int CursorAfterUse() const override;
    int& HintFlag() const override;
    const char* HintFace() const override { return "FlipStkrDialogBkg"; }
};
