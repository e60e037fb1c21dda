#pragma once

#include "app/Screen.h"
#include "graphics/DIBSection.h"

// The first screen: a backdrop tiled from its top-left corner, the title
// picture in the middle and one start button.
class CTitleScreen : public CScreen
{
public:
    ~CTitleScreen() override;
    void LoadArt(HWND mainWindow) override;
    void Paint(HDC dc) override;
    void CreateControls(HWND mainWindow) override;
    void DestroyControls() override;
    void DrawItem(const DRAWITEMSTRUCT* item, int identifier) override;
    int DrawPaletteItem(const DRAWITEMSTRUCT* item, int identifier, int hoverState) override;
    void ReleasePaletteChoice() override;

private:
    CDIBCellSection m_picture;
    CDIBCellSection m_backdrop;
};

extern CTitleScreen g_titleScreen;
