"""The album's furniture: every button the child can press, and every key.

This is the one table of them. A row is a button: its command (the number
its window sends), its group, where it stands on the 1024 x 768 screen, its
face file in data2 and the cells of its looks, the keys that press it, the
sound it makes and, for a tool, the tool it arms. The shortcuts below are
keys of our own with no button. The program reads these rows through a C++
header that make_furniture.py writes into the build folder at every build;
the art build draws the faces from them; the unit tests read them through
the program's header. The end-to-end tests keep a copy of their own on
purpose, as a check of the screen from outside.

Keys are named as the README's table names them ("Page Down", "C",
"Ctrl+Z"). A key with no Ctrl or Alt acts only while neither is held; Shift
matters only where a key names it. What its auto-repeat does:
  "acts"    each repeat acts again (a held Ctrl+Z undoes step by step);
  "ignored" one press, one command: the repeats do nothing;
  "paced"   a repeat acts only once the press before has run, so a held
            page key turns one page a look and each look runs its full time.
"""
from dataclasses import dataclass

# Where the looks of a face stand in its picture: (x, y, width, height) each.
# Two-cell faces hold released above pressed, the palette's four looks
# (released, hover, pressed, chosen) stand side by side.


def _above(width, height):
    return ((0, 0, width, height), (0, height, width, height))


def _beside(width, height, count):
    return tuple((width * k, 0, width, height) for k in range(count))


CELLS = {
    "start": _above(124, 50),
    "quit": _above(128, 50),
    "tool": _above(64, 60),
    # The page buttons keep a table of their own with the tool buttons' values.
    "page": _above(64, 60),
    "tab": _above(60, 65),
    "palette": _beside(60, 60, 4),
}

GROUPS = ("start", "tools", "tabs", "palette")

# The bounds within which a group's button procedure counts a press as
# inside its button. The quit button is wider than the other tool buttons,
# but the tool buttons' procedure measures it with the same bounds.
PRESS_BOUNDS = {"tools": (64, 60), "tabs": (60, 65), "palette": (60, 60)}
SOUNDS = ("clear", "flip", "peel", "remove", "stick", "select")
REPEATS = ("acts", "ignored", "paced")


@dataclass(frozen=True)
class Button:
    command: int
    name: str  # the command's name in the program, IDM_ and this
    group: str
    rect: tuple  # x, y, width, height on the screen
    face: str  # the face file's name in data2 without ".dat"; palette buttons show their sticker's
    cells: str
    keys: tuple = ()
    repeat: str = "acts"
    sound: str = None
    tool: str = None  # the tool the button arms; it stays down while the tool is armed


@dataclass(frozen=True)
class Shortcut:
    command: int
    name: str
    keys: tuple
    repeat: str = "acts"


START = Button(1000, "START", "start", (450, 538, 124, 50), "b0013", "start", keys=("Enter", "Space"))

TOOLS = (
    Button(1001, "QUIT", "tools", (13, 20, 128, 50), "b0015", "quit", keys=("Q",), repeat="ignored"),
    Button(1002, "PRINT", "tools", (885, 15, 64, 60), "b0014", "tool", keys=("P",), repeat="ignored"),
    Button(1003, "CLEAR", "tools", (416, 15, 64, 60), "b0001", "tool", keys=("C",), repeat="ignored",
           sound="clear"),
    Button(1004, "FLIP", "tools", (481, 15, 64, 60), "b0003", "tool", keys=("F",), sound="flip", tool="flip"),
    Button(1005, "REMOVE", "tools", (546, 15, 64, 60), "b0016", "tool", keys=("R",), sound="remove",
           tool="remove"),
    Button(1006, "INFO", "tools", (951, 15, 64, 60), "b0012", "tool", keys=("I",), repeat="ignored"),
    Button(1007, "PREV_PAGE", "tools", (350, 694, 64, 60), "b0018", "page", keys=("Page Up", "Up"),
           repeat="paced"),
    Button(1008, "NEXT_PAGE", "tools", (609, 694, 64, 60), "b0002", "page", keys=("Page Down", "Down"),
           repeat="paced"),
)

# The set tabs, four left of the tools and four right of them; tab k shows
# set k of sets.SETS.
TABS = tuple(Button(1009 + k, f"SET_{k + 1}", "tabs", (x, 9, 60, 65), f"b{4 + k:04d}", "tab", sound="select")
             for k, x in enumerate((150, 215, 280, 345, 619, 684, 749, 814)))


def _palette_position(index):
    """Down the left side, along the bottom either side of the page buttons,
    up the right side."""
    if index < 9:
        return (15, 109 + 65 * index)
    if index < 14:
        return (15 + 65 * (index - 9), 694)
    if index < 19:
        return (689 + 65 * (index - 14), 694)
    return (949, 629 - 65 * (index - 19))


PALETTE = tuple(Button(1017 + i, f"PALETTE_{i + 1}", "palette", _palette_position(i) + (60, 60), "", "palette",
                       sound="peel")
                for i in range(28))

BUTTONS = (START,) + TOOLS + TABS + PALETTE

# Our own keys, beside the buttons'.
SHORTCUTS = (
    Shortcut(1100, "UNDO", ("Ctrl+Z",)),
    Shortcut(1101, "REDO", ("Ctrl+Y", "Ctrl+Shift+Z")),
    # One picture a press: held down, the key would fill the folder.
    Shortcut(1102, "KEEP_PICTURE", ("Ctrl+S",), repeat="ignored"),
    Shortcut(1103, "PUT_TOOL_AWAY", ("Esc",)),
    # Nothing unless the tests' switch is on.
    Shortcut(1104, "TEST_FAULT", ("F12",)),
)


def rows(group):
    return tuple(b for b in BUTTONS if b.group == group)


def tool_button(name):
    return next(b for b in TOOLS if b.name == name)


def sticker_name(set_index, index):
    """A sticker's picture on the page, set and index counted from 0."""
    return f"s{set_index + 1:02d}{index + 1:02d}"


def face_name(set_index, index):
    """The palette button face of that sticker."""
    return f"b{set_index + 1:02d}{index + 1:02d}"


def tab_name(set_index):
    return TABS[set_index].face


def tab_rect(set_index):
    return TABS[set_index].rect


def palette_rect(index):
    return PALETTE[index].rect


def palette_position(index):
    return PALETTE[index].rect[:2]
