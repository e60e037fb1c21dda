/*
 * Feeds hand-made owner-draw requests to the rules that turn them into a drawing: pressed, reset,
 * released or nothing. Three rules are covered: buttons that stay down, momentary buttons and
 * palette buttons. The stay-down rule needs more than the request: the chosen button, the last
 * focused one and whether a press is held inside. It also updates the focused one through its
 * argument, so the tests check that value too. No window is needed, since the rules read just the
 * structure and these values.
 */
#include "controls/DrawRules.h"

#include "controls/ButtonFace.h"
#include "controls/CommandIds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const int kNothing = kDrawNothing;
const int kPressed = CButtonFace::kPressed;
const int kReset = CButtonFace::kReset;
const int kReleased = CButtonFace::kReleased;
const int kNone = kNoIdentifier;
const int kFlip = IDM_FLIP;
const int kRemove = IDM_REMOVE;

// Only the fields set here carry information; the rest stay zero, so a rule under test can depend
// on nothing but the action and the state.
DRAWITEMSTRUCT Item(UINT action, UINT state)
{
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.itemAction = action;
    item.itemState = state;
    return item;
}

struct RuleCase
{
    const char* rule;
    UINT action;
    UINT state;
    int identifier;
    int chosen;          // T
    // The value before the call; the call may overwrite it, and focusedAfter holds what must be
    // left. In the first case it goes from kNone to kFlip.
    int focusedBefore;   // F
    int pressedInside;   // P
    int drawn;
    int focusedAfter;
};

TEST(DrawRulesTest, TheFirstStayDownRuleThatMatchesDecides)
{
    // The number in front of each name is the rule expected to decide, and "1 before 2" marks a
    // request that fits both, where the earlier one must win. Changing the order of the rules
    // breaks these cases first. For example, a focus drawing with kFlip focused and the press
    // outside gives pressed by rule 1, where rule 2 would give reset.
    const std::vector<RuleCase> cases = {
        {"1: the focus arrives", ODA_FOCUS, ODS_FOCUS, kFlip, kNone, kNone, 0, kPressed, kFlip},
        {"1: the focus with a highlight", ODA_FOCUS, ODS_FOCUS | ODS_SELECTED, kFlip, kRemove, kRemove, 0, kPressed,
         kFlip},
        {"1 before 2: the focus wins over a release", ODA_FOCUS, ODS_FOCUS, kFlip, kNone, kFlip, 0, kPressed, kFlip},
        {"2: focused and held inside", ODA_SELECT, ODS_SELECTED | ODS_FOCUS, kFlip, kNone, kFlip, 1, kPressed, kFlip},
        {"2: focused, held and let go", ODA_SELECT, ODS_FOCUS, kFlip, kNone, kFlip, 1, kPressed, kFlip},
        {"2: focused, dragged outside", ODA_SELECT, ODS_FOCUS, kFlip, kNone, kFlip, 0, kReset, kFlip},
        {"2: focused, outside, but the chosen tool", ODA_SELECT, ODS_FOCUS, kFlip, kFlip, kFlip, 0, kNothing, kFlip},
        {"2: the focus leaves the chosen tool", ODA_FOCUS, 0, kFlip, kFlip, kFlip, 1, kPressed, kFlip},
        {"2 before 3: focused and exactly selected", ODA_SELECT, ODS_SELECTED, kFlip, kNone, kFlip, 1, kPressed,
         kFlip},
        {"3: released by the program", ODA_SELECT, ODS_SELECTED, kFlip, kFlip, kNone, 0, kReset, kNone},
        {"3 before 6: released although still chosen", ODA_SELECT, ODS_SELECTED, kFlip, kFlip, kRemove, 1, kReset,
         kRemove},
        {"4: a full repaint while highlighted", ODA_DRAWENTIRE, ODS_SELECTED, kFlip, kFlip, kNone, 0, kReset, kNone},
        {"5: first drawn, not chosen", ODA_DRAWENTIRE, 0, kRemove, kFlip, kNone, 0, kReset, kNone},
        {"6: first drawn, chosen", ODA_DRAWENTIRE, 0, kFlip, kFlip, kNone, 0, kPressed, kNone},
        {"6: the highlight let go on the chosen", ODA_SELECT, 0, kFlip, kFlip, kNone, 0, kPressed, kNone},
        {"6: the focus leaves the chosen", ODA_FOCUS, 0, kFlip, kFlip, kRemove, 0, kPressed, kRemove},
        {"7: the highlight let go on another", ODA_SELECT, 0, kRemove, kFlip, kNone, 0, kNothing, kNone},
        {"7: a system highlight on another", ODA_SELECT, ODS_SELECTED | ODS_FOCUS, kRemove, kFlip, kFlip, 1, kNothing,
         kFlip},
        {"7: the focus leaves another", ODA_FOCUS, 0, kRemove, kNone, kNone, 1, kNothing, kNone},
    };
    for (const RuleCase& c : cases) {
        const DRAWITEMSTRUCT item = Item(c.action, c.state);
        // A copy, because the call writes to it while the table is constant.
        int focused = c.focusedBefore;
        EXPECT_EQ(c.drawn, StayDownRequest(item, c.identifier, c.chosen, focused, c.pressedInside)) << c.rule;
        EXPECT_EQ(c.focusedAfter, focused) << c.rule;
    }
}

// The drawings a click on a tab brings under Wine, in order, as the set
// command sees them: the clicked tab stays pressed, the old one pops up.
TEST(DrawRulesTest, AClickOnATabLeavesItPressedAndTheProgramReleasesThePreviousOne)
{
    const int tab1 = IDM_SET_1;
    const int tab3 = IDM_SET_1 + 2;
    // These three values stand for the state the screen keeps between drawings. Only focused is
    // changed by the calls themselves; chosen and pressedInside are changed by the test at the
    // points where the program would do it.
    int chosen = tab1;
    int focused = kNone;
    int pressedInside = 0;

    // First drawn: tab 1 pressed, tab 3 released.
    EXPECT_EQ(kPressed, StayDownRequest(Item(ODA_DRAWENTIRE, 0), tab1, chosen, focused, pressedInside));
    // Not chosen, not focused and a whole drawing with no state: rule 5 gives reset.
    EXPECT_EQ(kReset, StayDownRequest(Item(ODA_DRAWENTIRE, 0), tab3, chosen, focused, pressedInside));

    // The press (the tab procedure sets P first), the focus, the highlight,
    // the release.
    pressedInside = 1;
    // Rule 1 answers and stores tab 3 in focused, which the next drawings of tab 3 rely on.
    EXPECT_EQ(kPressed, StayDownRequest(Item(ODA_FOCUS, ODS_FOCUS), tab3, chosen, focused, pressedInside));
    EXPECT_EQ(kPressed,
              StayDownRequest(Item(ODA_SELECT, ODS_SELECTED | ODS_FOCUS), tab3, chosen, focused, pressedInside));
    // The highlight is gone, yet rule 2 still answers pressed, because tab 3 is focused and
    // pressedInside is 1. With 0 it would pop up again.
    EXPECT_EQ(kPressed, StayDownRequest(Item(ODA_SELECT, ODS_FOCUS), tab3, chosen, focused, pressedInside));

    // The set command: BM_SETSTATE(true) on tab 1, then tab 3 is current.
    EXPECT_EQ(kReset, StayDownRequest(Item(ODA_SELECT, ODS_SELECTED), tab1, chosen, focused, pressedInside));
    // Changed only after tab 1 has been released: the state is exactly ODS_SELECTED there, so rule
    // 3 gives reset although tab 1 is still the chosen one.
    chosen = tab3;
    // The focus goes back to the main window.
    EXPECT_EQ(kPressed, StayDownRequest(Item(ODA_FOCUS, 0), tab3, chosen, focused, pressedInside));
    // The loss of the focus has not cleared focused, so this repaint is again decided by rule 2
    // and not by the chosen tab.
    EXPECT_EQ(kPressed, StayDownRequest(Item(ODA_DRAWENTIRE, 0), tab3, chosen, focused, pressedInside));
    // Later repaints: tab 1 is still highlighted, so exactly selected.
    EXPECT_EQ(kReset, StayDownRequest(Item(ODA_DRAWENTIRE, ODS_SELECTED), tab1, chosen, focused, pressedInside));
}

// The highlight bit alone decides. The action and the focus bit change nothing, so a focus drawing
// without the highlight is a release.
TEST(DrawRulesTest, MomentaryButtonsArePressedExactlyWhileHighlighted)
{
    EXPECT_EQ(kPressed, MomentaryRequest(Item(ODA_SELECT, ODS_SELECTED)));
    EXPECT_EQ(kPressed, MomentaryRequest(Item(ODA_SELECT, ODS_SELECTED | ODS_FOCUS)));
    EXPECT_EQ(kPressed, MomentaryRequest(Item(ODA_DRAWENTIRE, ODS_SELECTED)));
    EXPECT_EQ(kReleased, MomentaryRequest(Item(ODA_FOCUS, ODS_FOCUS)));
    EXPECT_EQ(kReleased, MomentaryRequest(Item(ODA_SELECT, ODS_FOCUS)));
    EXPECT_EQ(kReleased, MomentaryRequest(Item(ODA_DRAWENTIRE, 0)));
}

TEST(DrawRulesTest, APaletteButtonIsResetOnlyWhenTheProgramHighlightsIt)
{
    // The state has to be exactly ODS_SELECTED and the action ODA_SELECT for a reset. One more
    // bit, such as the focus a user's click brings, or another action returns the hover state
    // unchanged.
    for (int hover = 0; hover <= 3; ++hover) {
        EXPECT_EQ(kReset, PaletteRequest(Item(ODA_SELECT, ODS_SELECTED), hover)) << hover;
        EXPECT_EQ(hover, PaletteRequest(Item(ODA_SELECT, ODS_SELECTED | ODS_FOCUS), hover)) << hover;
        EXPECT_EQ(hover, PaletteRequest(Item(ODA_SELECT, 0), hover)) << hover;
        EXPECT_EQ(hover, PaletteRequest(Item(ODA_FOCUS, ODS_FOCUS), hover)) << hover;
        // A full repaint of a highlighted button draws its hover state.
        EXPECT_EQ(hover, PaletteRequest(Item(ODA_DRAWENTIRE, ODS_SELECTED), hover)) << hover;
    }
}

}  // namespace
