#pragma once

#include "controls/CommandIds.h"
#include "view/PageViewHost.h"

#include <windows.h>

#include <cstdint>

class CAnimDocBase;
class CAnimView;
class CCursorSet;
class CSprite;
class CTool;

// What the hand asks of the screen round the page: how its buttons look,
// and the dialogs a take or a tool can bring.
class CHandScreen
{
public:
    // A highlight from the program draws the button released.
    virtual void ReleasePaletteButton(int identifier) = 0;
    virtual void ReleaseToolButton(int identifier) = 0;
    // Draws the chosen tool's button pressed whatever its focus has done.
    virtual void ShowToolButton(int identifier) = 0;
    // A once-only hint: shown while its flag is set, which it then clears
    // for good.
    virtual void ShowHint(HWND owner, int& flag, const char* faceName) = 0;
    // The notice that the page holds as many stickers as it can.
    virtual void ShowPageFull(HWND owner) = 0;

protected:
    ~CHandScreen() = default;
};

// What the child's hand holds on the album: the sticker carried and where
// it came from, the armed tool and the chosen palette button. It takes the
// page window's mouse and the palette and tool commands, plays their
// sounds, and the cursor shown is worked out from it alone.
//
// Every carry ends in EndCarry, whatever ends it: the sticker stays with
// its grip, the middle, held on the page, and that is a step of the page's
// history; only a sticker dragged from the palette and let go off the page
// is gone, as if it had never been taken.
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor): final, so never deleted as anything else
class CPageHand final : public CPageViewHost
{
public:
    enum Origin { kNothing, kPaletteClick, kPaletteDrag, kPeel };
    // Why a carry ends. A click or a release of the child's puts the
    // sticker where the mouse is, with the stick sound and the hints that
    // follow; anything else (a key, a dialog, the mouse taken away, the
    // program left or ended) leaves it where it was last moved, silently.
    enum Ending { kClicked, kReleased, kRightClicked, kInterrupted };
    // What became of the sticker: stuck as a new step of the page's
    // history, stuck where it was (no step), or gone.
    enum Result { kNoCarry, kStuck, kStuckUnchanged, kGone };

    // A page holds at most 100 stickers besides its four corner pieces.
    static constexpr int32_t kPageSpriteLimit = 104;
    static constexpr int32_t kCornerPieceSprites = 4;

    void SetDocument(CAnimDocBase* document) { m_pDocument = document; }
    void SetScreen(CHandScreen* screen) { m_pScreen = screen; }
    void SetCursorSet(CCursorSet* cursors) { m_pCursors = cursors; }

    // The page window's mouse, in page pixels.
    void OnLButtonDown(HWND window, WPARAM keys, int x, int y);
    void OnLButtonUp(HWND window, WPARAM keys, int x, int y);
    void OnRButtonDown(HWND window, WPARAM keys, int x, int y);
    void OnMouseMove(HWND window, WPARAM keys, int x, int y);
    // The page window's WM_CAPTURECHANGED: the window that has the mouse now.
    void OnCaptureChanged(HWND window, HWND newCapture);
    // A press on the frame round the page, or Escape: the armed tool is put
    // away and its button rises, as a click with it on empty page does.
    void PutToolAway();

    // A palette button's command: its sticker, made where the mouse is on
    // the page window (once the new-sticker hint, if any, has been
    // answered), is carried until a click sticks it, or, dragged out of the
    // button, until the button is let go.
    void TakeFromPalette(HWND pageWindow, int identifier, const char* imageName, int32_t number, bool dragged);
    // The flip or remove tool's command (its button or its key). While a
    // sticker is carried it is ignored, unless the tool's hint is still to
    // come: the hint ends the carry, then the tool is armed.
    void ArmTool(HWND owner, int identifier);
    // The clear command: every sprite goes; the tool's button rises but the
    // tool stays armed.
    void ClearPage(HWND owner);
    // The set tabs: a new set leaves no palette button chosen.
    void ReleasePaletteChoice();

    // The one end of every carry; the result says what became of the sticker.
    Result EndCarry(Ending ending, int x = 0, int y = 0);

    // The page's sprites were deleted under the hand (a new background):
    // whatever was carried is forgotten without being touched.
    void PageReplaced() override;

    bool IsCarrying() const { return m_pCarried != nullptr; }
    Origin GetOrigin() const { return m_origin; }
    CSprite* GetCarriedSprite() const { return m_pCarried; }
    POINT GetGrabOffset() const { return POINT{m_grabX, m_grabY}; }
    // The command of the armed tool's button, or none.
    int GetArmedTool() const;
    // The tool button drawn pressed: the armed tool's, unless a clear
    // released it.
    int GetChosenToolButton() const { return m_toolButtonDown ? GetArmedTool() : kNoIdentifier; }
    int GetChosenPalette() const { return m_chosenPalette; }
    // The cursor the hand's state asks for (a CCursorSet state).
    int CursorState() const;

    // Where a peeled sticker's cursor is held: the page window on the screen.
    static RECT ConfiningRect(HWND window);

private:
    void BeginCarry(HWND window, CSprite* sprite, Origin origin, int x, int y);
    void Peel(HWND window, CSprite* sticker, int x, int y);
    // Releases the capture and the cursor confinement; the carry is over first.
    void LetGo();
    void Disarm(int look);
    void SetToolButton(bool down);
    // The armed tool used on the sticker under the point, with its sound;
    // false when there was none.
    bool UseToolAt(HWND window, int x, int y);
    void RemoveSprite(CSprite* sprite);
    CSprite* StickerAt(int x, int y) const;
    void HintOnce(HWND owner, int& flag, const char* faceName);
    // The document makes a step of what changed, once nothing is carried;
    // true when it did.
    bool NoteChange();
    void ShowCursor();
    // A press off the page during a carry from a palette click: on the
    // carried sticker's own button it keeps the carry, on another palette
    // button it puts the sticker back and presses that button. False,
    // doing nothing, anywhere else.
    bool PressOnPalette(HWND window, int x, int y);
    // A sticker clicked out of the palette is carried over its own button.
    bool IsOverOwnButton(HWND window, int x, int y) const;
    // The sticker carried from a palette click goes, as if never taken.
    void PutBack();
    // The palette button at that point of the page window, or none.
    static HWND PaletteButtonAt(HWND window, int x, int y);
    // Whether the other window is a palette button beside the page window.
    static bool IsPaletteButton(HWND window, HWND other);
    static POINT ClampToPage(HWND window, int x, int y);
    static bool IsOnPage(HWND window, int x, int y);

    CAnimDocBase* m_pDocument = nullptr;
    CHandScreen* m_pScreen = nullptr;
    CCursorSet* m_pCursors = nullptr;

    CSprite* m_pCarried = nullptr;
    // The page window the carry holds the mouse in.
    HWND m_hWindow = nullptr;
    Origin m_origin = kNothing;
    int32_t m_grabX = 0;
    int32_t m_grabY = 0;
    const CTool* m_pArmedTool = nullptr;
    bool m_toolButtonDown = false;
    int m_chosenPalette = kNoIdentifier;
    // A press kept the carry: its release must not stick the sticker.
    bool m_bPressKeptCarry = false;
    // The cursor with nothing carried and no tool: the arrow, or the hand
    // once over a sticker or after one was stuck or flipped.
    int m_look = 0;
};

// Links a page's document, the view that shows it and the hand on it, with
// the screen round the page and the cursors the hand shows.
void ConnectPage(CAnimDocBase& document, CAnimView& view, CPageHand& hand, CHandScreen& screen, CCursorSet& cursors);
