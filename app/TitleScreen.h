#pragma once

#include "app/Screen.h"
#include "graphics/DIBSection.h"

// The first screen: a backdrop tiled from its top-left corner, the title
// picture in the middle and one start button.
class CTitleScreen : public CScreen
{
public:
    CTitleScreen() = default;
    CTitleScreen(const CTitleScreen&) = delete;
    CTitleScreen& operator=(const CTitleScreen&) = delete;
    ~CTitleScreen() override;
    void LoadArt(HWND mainWindow) override;
    void Paint(HDC dc) override;
    void CreateControls(HWND mainWindow) override;
    // The start button and the title's pictures go once the album opens.
    void DestroyControls();
    void DrawItem(const DRAWITEMSTRUCT* item, int identifier) override;

private:
    CDIBCellSection m_picture;
    CDIBCellSection m_backdrop;
};

extern CTitleScreen g_titleScreen;
