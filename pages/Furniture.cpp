/*
 * Answers lookups of buttons and keys from the constant tables kRows and kKeys. A button's place
 * in its group is its distance from the group's first row, which holds only while each group's
 * rows are contiguous, so the build checks that. Callers get pointers into the tables, not copies.
 */
#include "pages/Furniture.h"

#include "pages/FurnitureTable.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace {

using furniture_table::kKeys;
using furniture_table::kRows;

// Where each group's rows start in the table; the generator keeps a group's
// rows together.
constexpr int FirstOf(ButtonGroup group)
{
    for (int i = 0; i < kFurnitureRowCount; ++i) {
        if (kRows[i].group == group)
            return i;
    }
    // A group without rows starts past the last one; with a count of 0, loops over it do nothing.
    return kFurnitureRowCount;
}

constexpr int CountOf(ButtonGroup group)
{
    int count = 0;
    for (const FurnitureRow& row : kRows) {
        // std::count_if is no constant expression before C++20.
        // cppcheck-suppress useStlAlgorithm
        count += row.group == group ? 1 : 0;
    }
    return count;
}

constexpr bool GroupsAreTogether()
{
    for (const ButtonGroup group : {ButtonGroup::kStart, ButtonGroup::kTools, ButtonGroup::kTabs, ButtonGroup::kPalette}) {
        // With rows at 5, 6 and 9 the count is 3, so rows 5 to 7 are tested and row 7 gives the
        // gap away.
        for (int i = FirstOf(group); i < FirstOf(group) + CountOf(group); ++i) {
            if (kRows[i].group != group)
                return false;
        }
    }
    return true;
}

static_assert(GroupsAreTogether(), "each group's rows stand together in the table");
static_assert(CountOf(ButtonGroup::kTabs) == kFurnitureSetCount, "one tab a set");
static_assert(CountOf(ButtonGroup::kPalette) == kFurniturePaletteButtonCount, "one palette button a sticker of a set");
static_assert(CountOf(ButtonGroup::kTools) == kFurnitureToolButtonCount, "the tool buttons");

}  // namespace

const FurnitureRow* FurnitureRows() { return kRows; }

const FurnitureRow* FindFurniture(int command)
{
    // The first match wins if two rows share a command.
    const auto found = std::find_if(std::begin(kRows), std::end(kRows),
                                    [command](const FurnitureRow& row) { return row.command == command; });
    return found != std::end(kRows) ? found : nullptr;
}

const FurnitureRow* GroupRows(ButtonGroup group, int* count)
{
    if (count != nullptr)
        *count = CountOf(group);
    return &kRows[FirstOf(group)];
}

const FurnitureRow* GroupRow(ButtonGroup group, int index)
{
    return index >= 0 && index < CountOf(group) ? &kRows[FirstOf(group) + index] : nullptr;
}

int IndexInGroup(ButtonGroup group, int command)
{
    const FurnitureRow* row = FindFurniture(command);
    // If the group starts at row 5 and the command is found at row 7, the answer is 2.
    return row != nullptr && row->group == group ? static_cast<int>(row - &kRows[FirstOf(group)]) : -1;
}

bool IsInGroup(ButtonGroup group, int command)
{
    return IndexInGroup(group, command) >= 0;
}

const KeyBinding* FindKeyBinding(int virtualKey, int modifiers)
{
    const int exact = KeyBinding::kCtrl | KeyBinding::kAlt;
    for (const KeyBinding& binding : kKeys) {
        // Ctrl and Alt must match exactly. Ctrl+Shift held is 3, which masked with 5 leaves 1, so
        // a plain Ctrl binding fits too.
        if (binding.virtualKey != virtualKey || (binding.modifiers & exact) != (modifiers & exact))
            continue;
        // Shift is required only where the binding names it, so a binding without Shift that
        // stands earlier in the table hides a Shift one for the same key.
        if ((binding.modifiers & KeyBinding::kShift) != 0 && (modifiers & KeyBinding::kShift) == 0)
            continue;
        return &binding;
    }
    return nullptr;
}

const char* const* FurnitureStickerNames() { return furniture_table::kStickerImageNames; }

const char* const* FurniturePaletteFaceNames() { return furniture_table::kPaletteFaceNames; }
