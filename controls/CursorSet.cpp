/*
 * Loads the program's cursors, gives them out by state number and turns the hidden state into
 * paired ShowCursor calls.
 */
#include "controls/CursorSet.h"

namespace {

// In the order of State, whose values index this table.
const char* const kCursorNames[CCursorSet::kCursorCount] = {
    "ArrowCursor", "HandCursor", "HandCursor2", "HourCursor", "RemoveCursor", "FlipCursor",
};

}  // namespace

CCursorSet g_cursorSet;

CCursorSet::~CCursorSet()
{
    for (HCURSOR& cursor : m_cursors) {
        if (cursor != nullptr)
            ::DestroyCursor(cursor);
        cursor = nullptr;
    }
}

void CCursorSet::LoadCursors(HINSTANCE module)
{
    for (int i = 0; i < kCursorCount; ++i)
        m_cursors[i] = static_cast<HCURSOR>(::LoadImageA(module, kCursorNames[i], IMAGE_CURSOR, 0, 0, 0));
}

void CCursorSet::SetCursorState(int state)
{
    // A repeated kHidden must not reach ShowCursor: each hide lowers a counter, and one later show
    // would not bring the cursor back.
    if (state == m_cursorState)
        return;
    if (state == kHidden)
        ::ShowCursor(FALSE);
    if (m_cursorState == kHidden)
        ::ShowCursor(TRUE);
    m_cursorState = state;
}

void CCursorSet::ApplyCursor() const
{
    if (m_cursorState != kHidden)
        ::SetCursor(GetCursor(m_cursorState));
}

HCURSOR CCursorSet::GetCursor(int entry) const
{
    return entry >= 0 && entry < kCursorCount ? m_cursors[entry] : nullptr;
}
