#!/usr/bin/env python3
"""Writes the album's table of buttons and keys (data/furniture.py) as the two
C++ headers the program and its unit tests read: FurnitureIds.h (the command
numbers, the tools, the counts) and FurnitureTable.h (the rows, the keys,
the sticker and palette face names). Only a header whose text changes is
written again, so an unchanged table rebuilds nothing."""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from data import furniture, sets  # noqa: E402

BANNER = ("// Made at every build by tools/art/make_furniture.py from tools/art/data/furniture.py,\n"
          "// the one table of the album's buttons and keys: change that file, not this one.\n")

VIRTUAL_KEYS = {"Enter": 0x0D, "Space": 0x20, "Page Up": 0x21, "Page Down": 0x22, "Up": 0x26, "Down": 0x28,
                "Esc": 0x1B, "F12": 0x7B}
MODIFIERS = {"Ctrl": "kCtrl", "Shift": "kShift", "Alt": "kAlt"}


def virtual_key(name):
    if name in VIRTUAL_KEYS:
        return VIRTUAL_KEYS[name]
    if len(name) == 1 and (name.isupper() or name.isdigit()):
        return ord(name)
    raise ValueError(f"no virtual-key code for {name!r}")


def parse_key(text):
    """"Ctrl+Shift+Z" -> (0x5A, ["kCtrl", "kShift"])."""
    *held, key = text.split("+")
    for modifier in held:
        if modifier not in MODIFIERS:
            raise ValueError(f"unknown modifier {modifier!r} in {text!r}")
    return virtual_key(key), [MODIFIERS[m] for m in held]


def camel(name):
    return "".join(part.capitalize() for part in name.split("_"))


def tool_kinds():
    kinds = []
    for button in furniture.BUTTONS:
        if button.tool and button.tool not in kinds:
            kinds.append(button.tool)
    return kinds


def check():
    if len(sets.SETS) != len(furniture.TABS):
        raise SystemExit(f"{len(sets.SETS)} sticker sets but {len(furniture.TABS)} set tabs")
    for sticker_set in sets.SETS:
        if len(sticker_set.stickers) != len(furniture.PALETTE):
            raise SystemExit(f"set {sticker_set.name} has {len(sticker_set.stickers)} stickers, "
                             f"not one for each of the {len(furniture.PALETTE)} palette buttons")
    commands = [b.command for b in furniture.BUTTONS] + [s.command for s in furniture.SHORTCUTS]
    if len(set(commands)) != len(commands):
        raise SystemExit("two rows share a command number")
    for button in furniture.BUTTONS:
        if button.group not in furniture.GROUPS or button.cells not in furniture.CELLS:
            raise SystemExit(f"{button.name}: unknown group or cells")
        if button.repeat not in furniture.REPEATS or (button.sound and button.sound not in furniture.SOUNDS):
            raise SystemExit(f"{button.name}: unknown repeat or sound")


def ids_header():
    lines = [BANNER, "#pragma once\n", "// The command numbers: each button's control identifier is the command it",
             "// sends to the main window; the keys run the same numbers.", "enum : int {"]
    for row in list(furniture.BUTTONS) + list(furniture.SHORTCUTS):
        lines.append(f"    IDM_{row.name} = {row.command},")
    lines.append("};\n")
    lines.append("// The tools a button can arm.")
    lines.append("enum class ToolKind")
    lines.append("{")
    lines.append("    kNone,")
    for kind in tool_kinds():
        lines.append(f"    k{camel(kind)},")
    lines.append("};\n")
    lines.append("// The bounds within which a group's button procedure counts a press as inside.")
    for group, (width, height) in furniture.PRESS_BOUNDS.items():
        lines.append(f"constexpr int k{camel(group)}PressWidth = {width};")
        lines.append(f"constexpr int k{camel(group)}PressHeight = {height};")
    lines.append("")
    stickers = len(furniture.PALETTE)
    lines.append(f"constexpr int kFurnitureSetCount = {len(furniture.TABS)};")
    lines.append(f"constexpr int kFurnitureToolButtonCount = {len(furniture.TOOLS)};")
    lines.append(f"constexpr int kFurniturePaletteButtonCount = {stickers};")
    lines.append(f"constexpr int kFurnitureRowCount = {len(furniture.BUTTONS)};")
    lines.append(f"constexpr int kFurnitureKeyCount = {sum(len(r.keys) for r in furniture.BUTTONS + furniture.SHORTCUTS)};")
    return "\n".join(lines) + "\n"


def quoted(stem):
    return f'"\\\\data2\\\\{stem}.dat"'


def table_header():
    lines = [BANNER, "#pragma once\n", '#include "pages/Furniture.h"\n', "namespace furniture_table {\n"]
    for name, cells in furniture.CELLS.items():
        values = ", ".join("{%d, %d, %d, %d}" % cell for cell in cells)
        lines.append(f"constexpr Cell k{camel(name)}Cells[] = {{{values}}};")
    lines.append("")
    lines.append("constexpr FurnitureRow kRows[kFurnitureRowCount] = {")
    for b in furniture.BUTTONS:
        x, y, width, height = b.rect
        cells = f"{{{len(furniture.CELLS[b.cells])}, k{camel(b.cells)}Cells}}"
        face = quoted(b.face) if b.face else "nullptr"
        sound = f"FurnitureSound::k{camel(b.sound)}" if b.sound else "FurnitureSound::kNone"
        tool = f"ToolKind::k{camel(b.tool)}" if b.tool else "ToolKind::kNone"
        lines.append(f"    {{IDM_{b.name}, ButtonGroup::k{camel(b.group)}, {x}, {y}, {width}, {height}, "
                     f"{{{cells}, {face}}}, {sound}, {tool}}},")
    lines.append("};\n")
    # Rows that name Shift come first: the first row that matches decides.
    bindings = []
    for row in list(furniture.BUTTONS) + list(furniture.SHORTCUTS):
        for text in row.keys:
            key, held = parse_key(text)
            bindings.append((0 if "kShift" in held else 1, key, held, row, text))
    bindings.sort(key=lambda b: b[0])
    lines.append("constexpr KeyBinding kKeys[kFurnitureKeyCount] = {")
    for _, key, held, row, text in bindings:
        modifiers = " | ".join(f"KeyBinding::{m}" for m in held) if held else "KeyBinding::kNoModifier"
        lines.append(f"    {{0x{key:02X}, {modifiers}, IDM_{row.name}, KeyRepeat::k{camel(row.repeat)}}},  // {text}")
    lines.append("};\n")
    for what, name_of in (("StickerImageNames", furniture.sticker_name), ("PaletteFaceNames", furniture.face_name)):
        lines.append(f"constexpr const char* k{what}[kFurnitureSetCount * kFurniturePaletteButtonCount] = {{")
        for s in range(len(furniture.TABS)):
            names = ", ".join(quoted(name_of(s, i)) for i in range(len(furniture.PALETTE)))
            lines.append(f"    {names},")
        lines.append("};\n")
    lines.append("}  // namespace furniture_table")
    return "\n".join(lines) + "\n"


def write_if_changed(path, text):
    if path.exists() and path.read_text() == text:
        return
    path.write_text(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, type=Path, help="the folder of the two headers")
    args = parser.parse_args()
    check()
    args.out.mkdir(parents=True, exist_ok=True)
    write_if_changed(args.out / "FurnitureIds.h", ids_header())
    write_if_changed(args.out / "FurnitureTable.h", table_header())


if __name__ == "__main__":
    main()
