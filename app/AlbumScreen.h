#pragma once

#include "app/Screen.h"
#include "controls/CommandIds.h"
#include "controls/SubClass.h"
#include "graphics/DIBSection.h"
#include "view/PageViewHost.h"

// The screen round the page: the painted frame, the page label, the tool
// buttons, the eight set tabs and the 28 palette buttons. It keeps which
// set the palette shows and which tool and palette button are chosen, and
// draws its buttons from those by the stay-down rules. It is what the page
// view and the button procedures ask of the screen round them.
class CAlbumScreen : public CScreen, public CPageViewHost, public CButtonScreenLink
{
public:
    ~CAlbumScreen() override;
    void LoadArt(HWND mainWindow) override;
    void Paint(HDC dc) override;
    void CreateControls(HWND mainWindow) override;
    void DestroyControls() override;
    void DrawItem(const DRAWITEMSTRUCT* item, int identifier) override;
    int DrawPaletteItem(const DRAWITEMSTRUCT* item, int identifier, int hoverState) override;
    void ReleasePaletteChoice() override;
    void EndToolMode() override;
    void ShowMoveHintOnce(HWND owner) override;
    void ShowNewStickerHintOnce(HWND owner) override;

    // Reads every face of the tool buttons, the tabs and the palette, once.
    void LoadButtonFaces(HWND mainWindow);
    // Releases the chosen tool button unless it is `identifier`, which
    // becomes the chosen tool (none ends the tool mode).
    void SetToolMode(int identifier);
    // What a key does: the button goes down and up, then its command is
    // posted, as if it had been clicked.
    void PressButton(HWND mainWindow, int identifier);
    void ToggleToolButton(HWND mainWindow, int identifier);
    // Draws the chosen tool's button pressed whatever its focus has done.
    void ShowChosenTool(int identifier);
    void DrawPageLabel(HDC dc);

    // The palette shows the set of this tab; the set commands change it.
    int GetCurrentSetTab() const { return m_currentSetTab; }
    // The sticker a palette button shows in the current set.
    int PaletteSticker(int identifier) const;
    void SetCurrentSetTab(int identifier) { m_currentSetTab = identifier; }
    int GetChosenPalette() const { return m_chosenPalette; }
    void SetChosenPalette(int identifier) { m_chosenPalette = identifier; }
    int GetChosenTool() const { return m_chosenTool; }
    void SetFocusedTool(int identifier) { m_focusedTool = identifier; }
    // Kept by the tool and tab buttons while the left button is held.
    void SetToolPressedInside(int inside) override { m_toolPressedInside = inside; }
    void SetTabPressedInside(int inside) override { m_tabPressedInside = inside; }

private:
    CDIBCellSection m_horizontalBars;
    CDIBCellSection m_sideBars;
    CDIBCellSection m_pageLabel;
    int m_currentSetTab = IDM_SET_1;
    int m_focusedTab = kNoIdentifier;
    int m_tabPressedInside = 0;
    int m_chosenPalette = kNoIdentifier;
    int m_chosenTool = kNoIdentifier;
    int m_focusedTool = kNoIdentifier;
    int m_toolPressedInside = 0;
};

extern CAlbumScreen g_albumScreen;

// The buttons' windows by command; none for any other identifier or before
// the buttons are made.
HWND ToolButtonWindow(int identifier);
HWND SetTabWindow(int identifier);
HWND PaletteButtonWindow(int identifier);
