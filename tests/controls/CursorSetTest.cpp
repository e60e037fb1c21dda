#include "controls/CursorSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The system's display count for the cursor (0 shown, below 0 hidden).
int DisplayCount()
{
    const int count = ::ShowCursor(TRUE);
    ::ShowCursor(FALSE);
    return count - 1;
}

TEST(CursorSetTest, EveryHideIsMatchedByOneShowWhateverTheOrderOfStates)
{
    const std::vector<std::vector<int>> sequences = {
        {7, 0},           // carry from the palette, then the arrow
        {7, 1, 2, 4, 0},  // every state but the arrow stays hidden while carrying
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

TEST(CursorSetTest, APaletteCarryHidesTheCursorOnceUntilTheArrow)
{
    CCursorSet cursors;
    const int before = DisplayCount();
    cursors.SetCursorState(CCursorSet::kHidden);
    EXPECT_TRUE(cursors.IsPaletteCarry());
    EXPECT_EQ(before - 1, DisplayCount());

    for (int state : {1, 2, 4, 5, 7}) {
        cursors.SetCursorState(state);
        EXPECT_EQ(CCursorSet::kHidden, cursors.GetCursorState()) << state;
        EXPECT_EQ(before - 1, DisplayCount()) << state;
    }

    // The arrow shows the cursor but leaves the carry to the page view.
    cursors.SetCursorState(CCursorSet::kArrow);
    EXPECT_EQ(before, DisplayCount());
    EXPECT_TRUE(cursors.IsPaletteCarry());

    // With the carry flag still set, any other state hides it again.
    cursors.SetCursorState(CCursorSet::kHand);
    EXPECT_EQ(CCursorSet::kHidden, cursors.GetCursorState());
    EXPECT_EQ(before - 1, DisplayCount());

    cursors.ClearPaletteCarry();
    cursors.SetCursorState(CCursorSet::kHand);
    EXPECT_EQ(CCursorSet::kHand, cursors.GetCursorState());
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
