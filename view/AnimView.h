#pragma once

#include "controls/CursorSet.h"
#include "pages/AnimDocBase.h"
#include "view/OffScreenBufferView.h"
#include "view/PageViewHost.h"

// The page view: composes the page from the document's background and its
// sprites, bottom to top, and shows it in the page window. The mouse on the
// page is handled here too.
class CAnimView : public COffScreenBufferView
{
public:
    CAnimView() = default;
    ~CAnimView() override;

    void SetDocument(CAnimDocBase* document) { m_pDocument = document; }
    CAnimDocBase* GetDocument() const { return m_pDocument; }
    void SetHost(CPageViewHost* host) { m_pHost = host; }
    // The program's cursors, whose state is also the armed tool; the mouse
    // on the page needs them.
    void SetCursorSet(CCursorSet* cursors) { m_pCursors = cursors; }

    void Compose(const RECT* rect) override;
    bool NewBackground(HWND window, CPackedDIB* background) override;
    void OnSpriteAdded(CSprite* sprite) override;
    // From the page window's paint message: the whole page is shown now.
    void Repaint(HWND pageWindow);

    // The mouse on the page, in page pixels, from the page window. A left
    // press peels the sticker under it and its release sticks it again; a
    // right press flips it; the armed remove or flip tool acts on one click.
    virtual void OnLButtonDown(HWND window, WPARAM keys, int x, int y);
    virtual void OnRButtonDown(HWND window, WPARAM keys, int x, int y);
    virtual void OnMouseMove(HWND window, WPARAM keys, int x, int y);
    void OnLButtonUp(HWND window, WPARAM keys, int x, int y);

    // A sticker just taken from the palette, made at the mouse position:
    // it follows the mouse, with the cursor hidden, until a click sticks it.
    void BeginCarry(HWND window, int x, int y, CSprite* sprite);
    // A sticker dragged out of its palette button with the left button
    // held: it follows the mouse under the grab hand, off the page too, and
    // is stuck where the button is let go over the page, or thrown away.
    void BeginPaletteDrag(HWND window, int x, int y, CSprite* sprite);
    // Removes every sprite of the page, the corner pieces too.
    void ClearAll();
    // Leaves a carried sticker stuck where it is, without a sound or a hint,
    // gives the cursor back and releases the palette choice: before a dialog
    // takes the mouse, and whenever the program loses it.
    void DropCarry();
    // The page window's WM_CAPTURECHANGED: the window that has the mouse now.
    void OnCaptureChanged(HWND window, HWND newCapture);

    // Where a peeled sticker's cursor is held: the page window on the screen.
    static RECT ConfiningRect(HWND window);

    bool IsCarrying() const { return m_pCarried != nullptr; }
    CSprite* GetCarriedSprite() const { return m_pCarried; }
    POINT GetGrabOffset() const { return POINT{m_grabX, m_grabY}; }

private:
    void EndCarry(HWND window);
    // Releases the capture and the cursor and ends the carry; whether the
    // sticker came from the palette.
    bool LetGo();
    // A point of the page window held to its client area, edges included.
    static POINT ClampToPage(HWND window, int x, int y);
    void PlaceCarriedAt(HWND window, int x, int y);
    bool RemoveAt(HWND window, int x, int y);
    bool FlipAt(HWND window, int x, int y);
    void RemoveSprite(CSprite* sprite);
    // The document makes a step of what the mouse changed, once nothing is
    // carried.
    void NoteChange();
    CSprite* StickerAt(int x, int y) const;
    void CentreOn(CSprite* sprite, int x, int y);
    static void InvalidateSprite(CSprite* sprite);

    CAnimDocBase* m_pDocument = nullptr;
    CPageViewHost* m_pHost = nullptr;
    CCursorSet* m_pCursors = nullptr;
    bool m_bPaletteDrag = false;
    // The sticker carried or dragged, the one home of that fact; none when
    // no sticker is.
    CSprite* m_pCarried = nullptr;
    int32_t m_grabX = 0;
    int32_t m_grabY = 0;
};
