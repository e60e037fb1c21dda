#pragma once

#include "app/PageHand.h"
#include "app/Screen.h"
#include "app/WindowTemplate.h"
#include "controls/CommandIds.h"
#include "controls/SubClass.h"
#include "graphics/DIBSection.h"

#include <memory>

// The screen round the page: the painted frame, the page label, the page
// window, the tool buttons, the eight set tabs and the 28 palette buttons.
// It keeps which set the palette shows, and draws its buttons by the
// stay-down rules from that and from what the page's hand holds. It is what
// the hand and the button procedures ask of the screen round them.
class CAlbumScreen : public CScreen, public CHandScreen, public CButtonScreenLink
{
public:
    CAlbumScreen() = default;
    CAlbumScreen(const CAlbumScreen&) = delete;
    CAlbumScreen& operator=(const CAlbumScreen&) = delete;
    ~CAlbumScreen() override;
    void LoadArt(HWND mainWindow) override;
    void Paint(HDC dc) override;
    // The page window first, then the buttons round it.
    void CreateControls(HWND mainWindow) override;
    void DrawItem(const DRAWITEMSTRUCT* item, int identifier) override;
    int DrawPaletteItem(const DRAWITEMSTRUCT* item, int identifier, int hoverState) override;

    void ReleasePaletteButton(int identifier) override;
    void ReleaseToolButton(int identifier) override;
    void ShowToolButton(int identifier) override;
    void ShowHint(HWND owner, int& flag, const char* faceName) override;
    void ShowPageFull(HWND owner) override;

    // The page window, or none before the album is started.
    HWND GetPageWindow() const { return m_pPageWindow != nullptr ? m_pPageWindow->hWnd : nullptr; }
    // Frees the object only: the window goes with its parent.
    void FreePageWindow() { m_pPageWindow.reset(); }

    // Reads every face of the tool buttons, the tabs and the palette, once.
    void LoadButtonFaces(HWND mainWindow);
    // What a key does: the button goes down and up, then its command is
    // posted, as if it had been clicked.
    void PressButton(HWND mainWindow, int identifier);
    // What the flip and remove keys do: the tool is armed at once and its
    // button drawn chosen.
    void ToggleToolButton(HWND mainWindow, int identifier);
    void DrawPageLabel(HDC dc);

    // The palette shows the set of this tab; the set commands change it.
    int GetCurrentSetTab() const { return m_currentSetTab; }
    // The sticker a palette button shows in the current set.
    int PaletteSticker(int identifier) const;
    void SetCurrentSetTab(int identifier) { m_currentSetTab = identifier; }
    void SetFocusedTool(int identifier) { m_focusedTool = identifier; }
    // Kept by the tool and tab buttons while the left button is held.
    void SetToolPressedInside(int inside) override { m_toolPressedInside = inside; }
    void SetTabPressedInside(int inside) override { m_tabPressedInside = inside; }

private:
    CDIBCellSection m_horizontalBars;
    CDIBCellSection m_sideBars;
    CDIBCellSection m_pageLabel;
    std::unique_ptr<CWindowTemplate> m_pPageWindow;
    int m_currentSetTab = IDM_SET_1;
    int m_focusedTab = kNoIdentifier;
    int m_tabPressedInside = 0;
    int m_focusedTool = kNoIdentifier;
    int m_toolPressedInside = 0;
};

extern CAlbumScreen g_albumScreen;

// The buttons' windows by command; none for any other identifier or before
// the buttons are made.
HWND ToolButtonWindow(int identifier);
HWND SetTabWindow(int identifier);
HWND PaletteButtonWindow(int identifier);
