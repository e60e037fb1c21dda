/*
 * Checks the two lookups that lead to a command: key bindings, found by key and held modifiers,
 * and button rows, found by group and index or by command. The key tests also fix how each binding
 * treats auto-repeat. The button tests require the different lookups to return the very same row,
 * and each group's fixed commands to be consecutive from its first.
 */
#include "pages/Furniture.h"

#include <gtest/gtest.h>

namespace {

// Modifier flags are combined with |, so kCtrl | kShift means both are held.
const int kCtrl = KeyBinding::kCtrl;
const int kShift = KeyBinding::kShift;
const int kAlt = KeyBinding::kAlt;
const int kNothing = 0;

// Ctrl and Alt must match the binding exactly, while an extra Shift is tolerated: Shift+C still
// clears, Ctrl+C does nothing. By that rule Ctrl+Shift+Z would fit undo as well, so the binding
// that names Shift has to win.
TEST(FurnitureKeysTest, AKeyActsWithExactlyItsCtrlAndAltAndWithShiftOnlyWhereItNamesIt)
{
    const struct
    {
        // A Windows virtual key code: letters are their capitals, 0x21 and 0x22 are Page Up and
        // Page Down, 0x26 and 0x28 the up and down arrows.
        int key;
        int held;
        int command;  // 0: the key does nothing
    } cases[] = {
        // The tools' letters alone, with Shift too, but never with Ctrl or Alt.
        {'C', kNothing, IDM_CLEAR},      {'C', kShift, IDM_CLEAR},          {'C', kCtrl, 0},
        {'C', kAlt, 0},                  {'C', kCtrl | kAlt, 0},           {'Q', kCtrl, 0},
        {'P', kCtrl, 0},                 {'I', kCtrl | kShift, 0},          {'F', kNothing, IDM_FLIP},
        {'F', kCtrl, 0},                 {'R', kAlt, 0},                    {'R', kNothing, IDM_REMOVE},
        {'Q', kNothing, IDM_QUIT},       {'P', kNothing, IDM_PRINT},        {'I', kNothing, IDM_INFO},
        // The page keys.
        {0x21, kNothing, IDM_PREV_PAGE}, {0x26, kNothing, IDM_PREV_PAGE},  {0x22, kNothing, IDM_NEXT_PAGE},
        {0x28, kNothing, IDM_NEXT_PAGE}, {0x22, kCtrl, 0},
        // Our own Ctrl keys; Ctrl+Shift+Z is redo, never undo.
        {'Z', kCtrl, IDM_UNDO},          {'Z', kCtrl | kShift, IDM_REDO},   {'Z', kNothing, 0},
        {'Z', kCtrl | kAlt, 0},          {'Y', kCtrl, IDM_REDO},            {'Y', kCtrl | kShift, IDM_REDO},
        {'S', kCtrl, IDM_KEEP_PICTURE},  {'S', kCtrl | kShift, IDM_KEEP_PICTURE}, {'S', kNothing, 0},
        {0x1B, kNothing, IDM_PUT_TOOL_AWAY},
        // The title screen's.
        {0x0D, kNothing, IDM_START},     {0x20, kNothing, IDM_START},       {0x0D, kAlt, 0},
        // Keys of no row.
        {'A', kNothing, 0},              {'X', kCtrl, 0},
    };
    for (const auto& c : cases) {
        const KeyBinding* binding = FindKeyBinding(c.key, c.held);
        // A missing binding counts as 0, which works only while no real command is numbered 0.
        EXPECT_EQ(c.command, binding != nullptr ? binding->command : 0) << "key 0x" << std::hex << c.key << " held " << c.held;
    }
}

TEST(FurnitureKeysTest, AutoRepeatsActAgainOnlyForTheToolsAndOurUndoAndRedoAndArePacedForThePageKeys)
{
    const struct
    {
        int key;
        int held;
        KeyRepeat repeat;
    } cases[] = {
        {'C', kNothing, KeyRepeat::kIgnored}, {'I', kNothing, KeyRepeat::kIgnored},
        {'P', kNothing, KeyRepeat::kIgnored}, {'Q', kNothing, KeyRepeat::kIgnored},
        {'S', kCtrl, KeyRepeat::kIgnored},    {0x21, kNothing, KeyRepeat::kPaced},
        {0x22, kNothing, KeyRepeat::kPaced},  {0x26, kNothing, KeyRepeat::kPaced},
        {0x28, kNothing, KeyRepeat::kPaced},  {'F', kNothing, KeyRepeat::kActs},
        {'R', kNothing, KeyRepeat::kActs},    {'Z', kCtrl, KeyRepeat::kActs},
        {'Y', kCtrl, KeyRepeat::kActs},
    };
    for (const auto& c : cases) {
        const KeyBinding* binding = FindKeyBinding(c.key, c.held);
        // Stops before the dereference below if the key has lost its binding.
        ASSERT_NE(nullptr, binding) << "key 0x" << std::hex << c.key;
        EXPECT_EQ(c.repeat, binding->repeat) << "key 0x" << std::hex << c.key;
    }
}

// The buttons every album has begin their groups with their fixed numbers.
TEST(FurnitureTest, EachGroupBeginsWithItsFixedCommandsInOrderAndOnlyTheFlipAndRemoveButtonsArmATool)
{
    const struct
    {
        ButtonGroup group;
        int first;
        // How many fixed commands open the group, not its full size.
        int count;
    } groups[] = {
        {ButtonGroup::kStart, IDM_START, 1},
        {ButtonGroup::kTools, IDM_QUIT, 8},
        {ButtonGroup::kTabs, IDM_SET_1, 8},
        {ButtonGroup::kPalette, IDM_PALETTE_1, 28},
    };
    for (const auto& g : groups) {
        int count = 0;
        const FurnitureRow* rows = GroupRows(g.group, &count);
        // A group may hold further rows after the fixed ones, but never fewer; this also keeps
        // rows[i] in range below.
        ASSERT_LE(g.count, count);
        for (int i = 0; i < g.count; ++i) {
            EXPECT_EQ(g.first + i, rows[i].command);
            // Compares addresses: lookup by index and lookup by command must both reach this row,
            // and IndexInGroup must lead back to i.
            EXPECT_EQ(&rows[i], GroupRow(g.group, i));
            EXPECT_EQ(&rows[i], FindFurniture(g.first + i));
            EXPECT_EQ(i, IndexInGroup(g.group, g.first + i));
        }
        // Uses the count GroupRows reported, since g.count may still be a valid index in a longer
        // group.
        EXPECT_EQ(nullptr, GroupRow(g.group, count));
        EXPECT_EQ(nullptr, GroupRow(g.group, -1));
    }
    // A command that belongs to another group gives -1.
    EXPECT_EQ(-1, IndexInGroup(ButtonGroup::kTabs, IDM_QUIT));
    // Undo is reached by a key but has no button, so there is no row to find.
    EXPECT_EQ(nullptr, FindFurniture(IDM_UNDO));
    EXPECT_EQ(ToolKind::kFlip, FindFurniture(IDM_FLIP)->tool);
    EXPECT_EQ(ToolKind::kRemove, FindFurniture(IDM_REMOVE)->tool);
    // Relies on the tool commands being consecutive, as checked above, because each result is
    // dereferenced without a null test.
    for (int command = IDM_QUIT; command <= IDM_NEXT_PAGE; ++command) {
        if (command != IDM_FLIP && command != IDM_REMOVE) {
            EXPECT_EQ(ToolKind::kNone, FindFurniture(command)->tool) << command;
        }
    }
}

}  // namespace
