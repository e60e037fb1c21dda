"""The album's keys as a parent's and a child's hands give them: Ctrl or Alt
with a tool's letter does nothing (a habitual Ctrl+C must not clear the
page), a held key's auto-repeats neither strobe the pages nor open the same
screen again and again, and a close from outside during a key's pressed
look ends the album without running the key's command over the ending
screen."""

import time

from album import (IDM_FLIP, IDM_REMOVE, Sticker, close_face, no_dialog_comes, saved, started, wait_for_face,
                   wait_for_label, wait_for_page, wait_for_tool_look)
from plakora import bitmap_dialog, probe

VK_C, VK_I, VK_NEXT = 0x43, 0x49, 0x22
A = Sticker(7, 300, 200)
# Each page shown is read from its file once (a missing file's earlier
# generation is looked for too, so the pages these count have files).
PAGE_READ = "CAnimDoc::ReadSprites: ***********Start Here***********"


def print_dialog_up():
    return probe("controls", "Print") != ""


def test_ctrl_or_alt_with_a_tools_letter_does_nothing_and_the_plain_letter_still_acts(make_plakora):
    copy = make_plakora()
    art = started(copy, pages={1: [A]})
    wait_for_page(copy, art, 1, [A])
    # Each is followed by a look at everything the letter alone would change.
    for keys in ("ctrl+c", "ctrl+q", "ctrl+p", "ctrl+i", "ctrl+f", "ctrl+r", "ctrl+alt+c", "ctrl+shift+q", "alt+c"):
        copy.key(keys)
        assert no_dialog_comes(1.5), keys
        assert not print_dialog_up(), keys
        assert copy.running(), keys
        wait_for_page(copy, art, 1, [A], name=f"after-{keys}.png")
        wait_for_tool_look(copy, art, IDM_FLIP, pressed=False)
        wait_for_tool_look(copy, art, IDM_REMOVE, pressed=False)
    assert saved(copy, 1) == [A]
    messages = copy.log_messages()
    assert "IDM_INFO" not in messages and not any(m.startswith("IDM_PRINT") for m in messages)

    # The letters alone act as before.
    copy.key("f")
    wait_for_tool_look(copy, art, IDM_FLIP, pressed=True)
    copy.key("Escape")
    copy.key("c")
    wait_for_page(copy, art, 1, [], name="cleared.png")
    assert saved(copy, 1) == []


def test_a_held_page_key_turns_one_page_for_its_auto_repeats_within_a_look(make_plakora):
    copy = make_plakora()
    art = started(copy, pages={1: [A], 2: [A]})
    wait_for_label(copy, art, 1)
    before = copy.log_messages().count(PAGE_READ)
    copy.focus()
    # A press and two auto-repeats, all within the first look: one turn.
    probe("keys", str(VK_NEXT), "3")
    time.sleep(1.5)
    wait_for_label(copy, art, 2)
    assert copy.log_messages().count(PAGE_READ) == before + 1


def test_auto_repeats_of_the_clear_key_clear_the_page_once(make_plakora):
    copy = make_plakora()
    art = started(copy, pages={1: [A]})
    wait_for_page(copy, art, 1, [A])
    before = copy.log_messages().count(PAGE_READ)
    copy.focus()
    # Each clear saves the page and reads it back: one press, one clear.
    probe("keys", str(VK_C), "4")
    wait_for_page(copy, art, 1, [])
    time.sleep(1.5)
    assert copy.log_messages().count(PAGE_READ) == before + 1
    assert saved(copy, 1) == []


def test_a_close_from_outside_during_a_keys_look_shows_the_ending_screen_alone(make_plakora):
    copy = make_plakora()
    started(copy, pages={1: [A]})
    copy.focus()
    probe("keyclose", str(VK_I))
    ending = wait_for_face(copy, "EndingScrnDialogBkg", name="ending.png")
    # Nothing comes over it.
    time.sleep(2.5)
    assert bitmap_dialog()["rect"] == ending["rect"]
    wait_for_face(copy, "EndingScrnDialogBkg")
    close_face(copy, "EndingScrnDialogBkg")
    assert copy.wait_exit(30) == 0
    assert "IDM_INFO" not in copy.log_messages()
    assert saved(copy, 1) == [A]
