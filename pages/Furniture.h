#pragma once

#include "pages/FaceDescriptor.h"
#include "pages/FurnitureIds.h"

// The album's furniture: every button the child can press and every key,
// read from the one table of them that the build makes from
// tools/art/data/furniture.py (FurnitureIds.h and FurnitureTable.h in the
// build folder). A row is a button: its command, its group, where it stands
// on the screen, its face, its sound and, for a tool, the tool it arms.
// Every lookup answers none for what the table does not hold.

enum class ButtonGroup
{
    kStart,
    kTools,
    kTabs,
    kPalette,
};

// A button's sound, in the order of the program's sound effects.
enum class FurnitureSound
{
    kNone = -1,
    kClear,
    kFlip,
    kPeel,
    kRemove,
    kStick,
    kSelect,
};

struct FurnitureRow
{
    int command;
    ButtonGroup group;
    int x;
    int y;
    int width;
    int height;
    // The palette's face depends on the set shown: none here (see the
    // catalogue's PaletteButtonEntry).
    FaceDescriptor face;
    FurnitureSound sound;
    ToolKind tool;
};

// What a key's auto-repeat does: act again, nothing, or act only once the
// press before it has run (a held page key turns one page a look).
enum class KeyRepeat
{
    kActs,
    kIgnored,
    kPaced,
};

// One key of the accelerator table. A key with neither Ctrl nor Alt acts
// only while neither is held; Shift counts only where a key names it.
struct KeyBinding
{
    enum Modifier
    {
        kNoModifier = 0,
        kCtrl = 1,
        kShift = 2,
        kAlt = 4,
    };
    int virtualKey;
    int modifiers;
    int command;
    KeyRepeat repeat;
};

const FurnitureRow* FurnitureRows();
const FurnitureRow* FindFurniture(int command);
// The rows of a group in the table's order (for the palette, its buttons
// round the page), and how many there are.
const FurnitureRow* GroupRows(ButtonGroup group, int* count);
// Row `index` of the group, none outside it.
const FurnitureRow* GroupRow(ButtonGroup group, int index);
// Where the command stands in its group, or -1 for a command of another.
int IndexInGroup(ButtonGroup group, int command);
bool IsInGroup(ButtonGroup group, int command);

// The first key of the table that matches the key with the modifiers held
// (KeyBinding::Modifier bits), or none.
const KeyBinding* FindKeyBinding(int virtualKey, int modifiers);

// The sticker and palette face names, one per sticker number.
const char* const* FurnitureStickerNames();
const char* const* FurniturePaletteFaceNames();
