"""The bitmap dialogs as the child meets them: a hint closed with Esc or
Enter, and the ending screen, which Esc leaves up and Enter or its button
closes, shown before the page is saved on the way out."""

import time

import pytest

from album import (IDM_FLIP, IDM_REMOVE, Sticker, close_face, on_screen, opaque_point, options_file, page_file, saved,
                   started, wait_for_face, wait_for_file, wait_for_page, wait_for_tool_look)
from plakora import bitmap_dialog, wait_for_no_dialog

FLIP, REMOVE = IDM_FLIP, IDM_REMOVE


@pytest.mark.parametrize("key, tool_command, face, hints_after", [
    ("f", FLIP, "FlipStkrDialogBkg", (0, 1, 0, 0)),
    ("r", REMOVE, "RemoveStkrDialogBkg", (1, 0, 0, 0)),
])
def test_a_tool_hint_closes_with_esc_or_enter_and_the_tool_stays_chosen(make_plakora, key, tool_command, face,
                                                                         hints_after):
    copy = make_plakora()
    art = started(copy, hints=(1, 1, 0, 0))
    copy.key(key)
    close_face(copy, face, how="Escape" if key == "f" else "Return", name=f"{face}.png")
    wait_for_file(copy, "options2.dta", options_file(*hints_after))
    wait_for_tool_look(copy, art, tool_command, pressed=True)
    # Chosen again, the tool shows no hint.
    copy.key(key)
    time.sleep(2.5)
    assert bitmap_dialog() is None
    wait_for_tool_look(copy, art, tool_command, pressed=True)


@pytest.mark.parametrize("keys, closing", [("q", "Return"), ("alt+F4", "click")])
def test_the_ending_screen_comes_first_ignores_esc_and_only_once_it_is_closed_is_the_page_saved(make_plakora, keys,
                                                                                                closing):
    copy = make_plakora()
    sticker = Sticker(44, 300, 200)
    # Layer 0: a save rewrites the file, so any write shows.
    original = page_file([sticker], layers=[0])
    art = started(copy, pages={1: original})
    wait_for_page(copy, art, 1, [sticker])
    # The ending screen comes before the save soon after the change, and
    # holds it off for as long as it is up.
    copy.click(*on_screen(*opaque_point(art, sticker)), button=3, delay=0.1)
    flipped = sticker._replace(flipped=True)

    copy.key(keys)
    wait_for_face(copy, "EndingScrnDialogBkg", name="ending.png")
    copy.key("Escape")
    time.sleep(2.5)
    assert bitmap_dialog() is not None
    wait_for_face(copy, "EndingScrnDialogBkg")
    assert copy.read_bytes("save2/page01.sav") == original
    assert copy.running()

    close_face(copy, "EndingScrnDialogBkg", how=closing)
    assert copy.wait_exit(30) == 0
    wait_for_no_dialog()
    assert saved(copy, 1) == [flipped]
