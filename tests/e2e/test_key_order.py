"""Keys and clicks take effect in the order the child gave them. The page,
clear, information, print and quit keys show their button pressed for a
moment before their command runs; Ctrl+Z, Ctrl+Y, F, R and the mouse act at
once. Each of those keys is followed here, well inside its look, by each of
the others, and the screen and the page files must show that the key's
command ran first. Keys and clicks that come after a key whose command opens
a dialog meet that dialog: the keys go to it, the clicks land on the album
it keeps disabled, and neither changes the page. Q ends the program, so each
run ends with Q followed by an action of its own."""

from collections import namedtuple

from album import (IDM_FLIP, IDM_REMOVE, PAGE_FILES, Sticker, centred, close_face, on_screen, opaque_point,
                   page_file, palette, saved, started, wait_for_face, wait_for_file, wait_for_page, wait_for_tool_look)
from plakora import xdotool
from printing import press_print_dialog, wait_for_print_dialog

# On page 1 at the start, and on page 2 in the same place. It stands clear of
# the information screen and the print dialog, so a click on it during them
# lands on the album behind.
A = Sticker(7, 640, 380)
# The sticker stuck first in each run, the last change to take back.
NEW_INDEX, NEW_AT = 1, (300, 250)
# The sticker a palette click takes, and where it is then stuck.
TAKEN_INDEX, TAKEN_AT = 3, (200, 450)

# The immediate actions, sent by xdotool right after the key: the pointer
# is put in place beforehand, so the click comes a few milliseconds after
# the key.
IMMEDIATE = {"ctrl+z": ["key", "ctrl+z"], "ctrl+y": ["key", "ctrl+y"], "f": ["key", "f"], "r": ["key", "r"],
             "palette click": ["click", "1"], "page click": ["click", "1"]}

# One case of the table. Before the key and the action, the keys of
# `before` are pressed one by one, slowly. Then the page `shows` (page,
# stickers) must be on the screen and in its page file `saved` (page,
# stickers), with the tool (command, chosen) when one is given. Last, the
# keys of `then` are pressed slowly and the page must show `then_shows`.
Case = namedtuple("Case", "action before shows saved tool then then_shows", defaults=(None, (), None))


def tools_chosen(flip, remove):
    return [(IDM_FLIP, flip), (IDM_REMOVE, remove)]


def quickly(copy, key, action):
    """The key and, within a few milliseconds, the action."""
    copy.focus()
    xdotool("key", key, *IMMEDIATE[action])


def stick(copy, art, index, at):
    """A sticker taken from the palette and stuck with its middle at the
    page point."""
    copy.click(*palette(index))
    copy.move(*on_screen(*at))
    copy.click(*on_screen(*at))
    return centred(art, index, *at)


def start(make_plakora):
    """Page 1 holds A and a sticker just stuck, which Ctrl+Z can take back;
    page 2 holds A."""
    copy = make_plakora()
    art = started(copy, pages={1: [A], 2: [A]})
    wait_for_page(copy, art, 1, [A])
    new = stick(copy, art, NEW_INDEX, NEW_AT)
    wait_for_page(copy, art, 1, [A, new])
    return copy, art, new


def run(copy, art, key, case, dialog=None):
    """One case: the key followed at once by the action. A dialog the key
    opens is waited for and closed, the page file looked at while it is up."""
    for before in case.before:
        copy.key(before)
    if case.action == "palette click":
        copy.move(*palette(TAKEN_INDEX))
    elif case.action == "page click":
        copy.move(*on_screen(*opaque_point(art, A)))
    quickly(copy, key, case.action)
    if dialog is not None:
        dialog.open(copy)
        assert saved(copy, case.saved[0]) == case.saved[1], case
        dialog.close(copy)
    if case.action == "palette click":
        # What the click took follows the mouse until a click sticks it.
        copy.move(*on_screen(*TAKEN_AT))
        copy.click(*on_screen(*TAKEN_AT))
    wait_for_page(copy, art, *case.shows)
    assert saved(copy, case.saved[0]) == case.saved[1], case
    for command, chosen in case.tool or ():
        wait_for_tool_look(copy, art, command, pressed=chosen)
    for then in case.then:
        copy.key(then)
    if case.then_shows is not None:
        wait_for_page(copy, art, *case.then_shows)


def quit_keys(copy, *steps):
    """Q followed at once by these xdotool steps: the ending screen comes
    first and takes them; the exit code."""
    copy.focus()
    xdotool("key", "q", *steps)
    close_face(copy, "EndingScrnDialogBkg")
    return copy.wait_exit(30)


# How a key's dialog is waited for and closed.
Dialog = namedtuple("Dialog", "open close")
INFORMATION = Dialog(lambda copy: wait_for_face(copy, "AboutDialogBkg"),
                     lambda copy: close_face(copy, "AboutDialogBkg"))
PRINT = Dialog(lambda copy: wait_for_print_dialog(), lambda copy: press_print_dialog("cancel"))


def test_page_down_then_each_immediate_key_or_click_acts_on_the_new_page(make_plakora):
    copy, art, new = start(make_plakora)
    taken = centred(art, TAKEN_INDEX, *TAKEN_AT)
    cases = [
        # The undo is the new page's, which has nothing to undo; page 1
        # keeps its last change.
        Case("ctrl+z", [], (2, [A]), (1, [A, new]), then=["Prior"], then_shows=(1, [A, new])),
        # Nor is page 1's redo done.
        Case("ctrl+y", ["ctrl+z"], (2, [A]), (1, [A]), then=["Prior"], then_shows=(1, [A])),
        Case("f", [], (2, [A]), (1, [A]), tools_chosen(True, False), then=["Prior"]),
        Case("r", [], (2, [A]), (1, [A]), tools_chosen(False, True), then=["Prior"]),
        # The remove tool's click removes page 2's sticker, not page 1's.
        Case("page click", [], (2, []), (1, [A]), tools_chosen(False, False), then=["Prior"],
             then_shows=(1, [A])),
        # The sticker is taken on page 2 and stuck there.
        Case("palette click", [], (2, [taken]), (1, [A])),
    ]
    for case in cases:
        run(copy, art, "Next", case)
    # Q before Ctrl+Z: the page is saved with the sticker the undo would take
    # (had the undo come first, the quit's save would have written the page
    # without it over the save made soon after the sticker was stuck).
    assert quit_keys(copy, "key", "ctrl+z") == 0
    assert saved(copy, 2) == [taken]


def test_clear_then_each_immediate_key_or_click_finds_the_page_cleared(make_plakora):
    copy, art, new = start(make_plakora)
    taken = centred(art, TAKEN_INDEX, *TAKEN_AT)
    cases = [
        # The clear is undone, and the redo that clears again is kept.
        Case("ctrl+z", [], (1, [A, new]), (1, []), then=["ctrl+y"], then_shows=(1, [])),
        # The clear forgets the redo waiting for the new sticker: an undo
        # then brings back the page as it was cleared.
        Case("ctrl+y", ["ctrl+z", "ctrl+z"], (1, []), (1, []), then=["ctrl+z"], then_shows=(1, [A])),
        # The clear lets a chosen tool's button up; the tool chosen after
        # it stays shown.
        Case("r", [], (1, []), (1, []), tools_chosen(False, True), then=["ctrl+z"], then_shows=(1, [A])),
        Case("f", [], (1, []), (1, []), tools_chosen(True, False), then=["ctrl+z"], then_shows=(1, [A])),
        # The flip tool's click comes on the cleared page and flips
        # nothing: undoing the clear brings the sticker back unflipped.
        Case("page click", [], (1, []), (1, []), tools_chosen(False, False), then=["ctrl+z"],
             then_shows=(1, [A])),
        Case("palette click", [], (1, [taken]), (1, [])),
    ]
    for case in cases:
        run(copy, art, "c", case)
    # Q before Ctrl+Y: the sticker the redo would bring back stays away.
    copy.key("ctrl+z")
    wait_for_page(copy, art, 1, [])
    assert quit_keys(copy, "key", "ctrl+y") == 0
    assert saved(copy, 1) == []


def dialog_cases(new):
    """The same for the information screen and the print dialog: the key's
    command saves the page, then its dialog takes the keys and keeps the
    clicks off the album."""
    return [
        Case("ctrl+z", [], (1, [A, new]), (1, [A, new])),
        Case("ctrl+y", ["ctrl+z"], (1, [A]), (1, [A])),
        Case("f", [], (1, [A]), (1, [A]), tools_chosen(False, False)),
        Case("r", [], (1, [A]), (1, [A]), tools_chosen(False, False)),
        Case("palette click", [], (1, [A]), (1, [A])),
        # The remove tool is chosen before the key.
        Case("page click", ["r"], (1, [A]), (1, [A]), tools_chosen(False, True)),
    ]


def test_information_then_each_immediate_key_or_click_meets_the_information_screen(make_plakora):
    copy, art, new = start(make_plakora)
    for case in dialog_cases(new):
        run(copy, art, "i", case, INFORMATION)
    # Q before F and a click on the sticker: nothing is flipped. The remove
    # tool is still chosen; the flip tool would take its place.
    copy.move(*on_screen(*opaque_point(art, A)))
    assert quit_keys(copy, "key", "f", "click", "1") == 0
    assert saved(copy, 1) == [A]


def test_print_then_each_immediate_key_or_click_meets_the_print_dialog(make_plakora):
    copy, art, new = start(make_plakora)
    for case in dialog_cases(new):
        run(copy, art, "p", case, PRINT)
    # Q before R and a click on the sticker: nothing is removed. The remove
    # tool chosen before is let go first.
    copy.key("f")
    wait_for_tool_look(copy, art, IDM_FLIP, pressed=True)
    copy.move(*on_screen(*opaque_point(art, A)))
    assert quit_keys(copy, "key", "r", "click", "1") == 0
    assert saved(copy, 1) == [A]


def test_two_clears_then_a_palette_click_and_a_page_click_keep_the_new_sticker(make_plakora):
    copy, art, new = start(make_plakora)
    copy.move(*palette(TAKEN_INDEX))
    copy.focus()
    # The second C comes during the first one's look, the clicks during the
    # second one's.
    xdotool("key", "c", "sleep", "0.09", "key", "c", "click", "1", "mousemove", *on_screen(*TAKEN_AT), "click", "1")
    taken = centred(art, TAKEN_INDEX, *TAKEN_AT)
    wait_for_page(copy, art, 1, [taken])
    # Both clears came before the sticker: undone, the first brings back
    # the page, and the second had nothing to clear.
    copy.key("ctrl+z")
    wait_for_page(copy, art, 1, [])
    copy.key("ctrl+z")
    wait_for_page(copy, art, 1, [A, new])
    copy.key("ctrl+y")
    copy.key("ctrl+y")
    wait_for_page(copy, art, 1, [taken])
    # Saved soon after: had the clear come after the quit below, its save
    # would write the page empty again.
    wait_for_file(copy, PAGE_FILES[1], page_file([taken]))

    # Q, then C and a palette click: the close comes first, and the ending
    # screen takes them both.
    copy.move(*palette(TAKEN_INDEX))
    assert quit_keys(copy, "key", "c", "click", "1") == 0
    assert saved(copy, 1) == [taken]
