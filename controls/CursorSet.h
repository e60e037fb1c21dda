#pragma once

#include <windows.h>

// The program's cursors and the one shown now. What it should be is worked
// out by the page's hand from what the child holds; here it is only shown.
// The hidden state hides the system cursor (while a sticker taken from the
// palette is carried); every hide is matched by exactly one show, so the
// system's display count always comes back to where it was.
class CCursorSet
{
public:
    enum State
    {
        kArrow = 0,
        kHand = 1,
        kGrabHand = 2,
        kHourglass = 3,
        kRemoveTool = 4,
        kFlipTool = 5,
        kHidden = 7,
    };
    static const int kCursorCount = 6;

    CCursorSet() = default;
    ~CCursorSet();
    CCursorSet(const CCursorSet&) = delete;
    CCursorSet& operator=(const CCursorSet&) = delete;

    // Loads the six cursors from the module's resources, at their own size.
    void LoadCursors(HINSTANCE module);

    void SetCursorState(int state);
    void ApplyCursor() const;

    int GetCursorState() const { return m_cursorState; }
    HCURSOR GetCursor(int entry) const;

private:
    HCURSOR m_cursors[kCursorCount] = {};
    int m_cursorState = kArrow;
};

extern CCursorSet g_cursorSet;
