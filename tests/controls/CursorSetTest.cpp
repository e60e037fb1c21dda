/*
 * Drives the cursor set through sequences of states and compares the system's cursor display count
 * before and after them. The count belongs to the system and need not be 0 at the start, so the
 * checks are made against a value taken beforehand. Entering the hidden state may lower it by 1
 * only once, and leaving that state has to give the 1 back.
 */
#include "controls/CursorSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The system's display count for the cursor (0 shown, below 0 hidden).
int DisplayCount()
{
    const int count = ::ShowCursor(TRUE);
    ::ShowCursor(FALSE);
    // ShowCursor returns the count after its change: a cursor at 0 gives 1 above, so 0 is
    // returned, and the second call restores the count.
    return count - 1;
}

TEST(CursorSetTest, EveryHideIsMatchedByOneShowWhateverTheOrderOfStates)
{
    const std::vector<std::vector<int>> sequences = {
        {7, 0},           // carry from the palette, then the arrow
        {7, 1, 2, 4, 0},
        {7, 7, 7, 0},
        {1, 2, 4, 5, 0},
        {7, 0, 7, 0},
    };
    for (const auto& sequence : sequences) {
        CCursorSet cursors;
        const int before = DisplayCount();
        for (int state : sequence)
            cursors.SetCursorState(state);
        EXPECT_EQ(before, DisplayCount()) << sequence.size();
    }
}

TEST(CursorSetTest, TheHiddenStateHidesTheCursorOnceHoweverOftenItIsAsked)
{
    CCursorSet cursors;
    const int before = DisplayCount();
    for (int i = 0; i < 3; ++i) {
        cursors.SetCursorState(CCursorSet::kHidden);
        EXPECT_EQ(before - 1, DisplayCount()) << i;
    }
    cursors.SetCursorState(CCursorSet::kGrabHand);
    EXPECT_EQ(CCursorSet::kGrabHand, cursors.GetCursorState());
    EXPECT_EQ(before, DisplayCount());
}

TEST(CursorSetTest, WithoutCursorsTheStatesStillChange)
{
    CCursorSet cursors;
    EXPECT_EQ(CCursorSet::kArrow, cursors.GetCursorState());
    cursors.SetCursorState(CCursorSet::kFlipTool);
    EXPECT_EQ(CCursorSet::kFlipTool, cursors.GetCursorState());
    cursors.ApplyCursor();
    EXPECT_EQ(nullptr, cursors.GetCursor(6));
}

}  // namespace
