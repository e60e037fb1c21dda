"""The bitmap dialogs as the child meets them: a hint closed with Esc or
Enter, every dialog closed every way leaving the page painted again and
taking the next click, and the ending screen, which Esc leaves up and Enter
or its button closes, shown once the page is saved."""

import time

import pytest

from album import (IDM_FLIP, IDM_INFO, IDM_PREV_PAGE, IDM_REMOVE, PAGE, Sticker, button_middle, centred, close_face,
                   on_screen, opaque_point, options_file, page_file, page_picture, palette, palette_sticker, saved,
                   started, tool, wait_for_face, wait_for_file, wait_for_page, wait_for_screen, wait_for_tool_look)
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
def test_the_ending_screen_ignores_esc_and_the_page_is_saved_before_it_shows(make_plakora, keys, closing):
    copy = make_plakora()
    sticker = Sticker(44, 300, 200)
    # Layer 0: a save rewrites the file, so any write shows.
    original = page_file([sticker], layers=[0])
    art = started(copy, pages={1: original})
    wait_for_page(copy, art, 1, [sticker])
    # The change comes just before the ending screen, whose time up is not
    # the save's to wait for: the page is saved before the screen shows.
    copy.click(*on_screen(*opaque_point(art, sticker)), button=3, delay=0.1)
    flipped = sticker._replace(flipped=True)

    copy.key(keys)
    wait_for_face(copy, "EndingScrnDialogBkg", name="ending.png")
    assert saved(copy, 1) == [flipped]
    written = copy.read_bytes("save2/page01.sav")
    copy.key("Escape")
    time.sleep(2.5)
    assert bitmap_dialog() is not None
    wait_for_face(copy, "EndingScrnDialogBkg")
    assert copy.running()

    # Nothing changed since: the end writes nothing more.
    close_face(copy, "EndingScrnDialogBkg", how=closing)
    assert copy.wait_exit(30) == 0
    wait_for_no_dialog()
    assert copy.read_bytes("save2/page01.sav") == written


# Each dialog over the page, closed each way it closes; the click that comes
# 0.4 s later lands where the dialog stood. Under Wine with no window
# manager a dialog hidden the usual way stayed on the screen for two
# seconds, and a click on its picture was lost.
DIALOG_CLOSINGS = ["Return", "space", "click", "Escape"]


def close_then_click(copy, face, how, place, button=1):
    dialog = wait_for_face(copy, face)
    if how == "click":
        copy.click(*button_middle(dialog), delay=0.4)
    else:
        copy.key(how, delay=0.4)
    copy.click(*place, button=button)
    return dialog


def wait_for_page_under(copy, art, page, stickers, dialog, name):
    """The part of the page the dialog stood over shows the page again."""
    left, top, right, bottom = dialog["rect"]
    expected = page_picture(art, page, stickers).crop((left - PAGE[0], top - PAGE[1], right - PAGE[0],
                                                       bottom - PAGE[1]))
    wait_for_screen(copy, expected, dialog["rect"], timeout=10, name=name)


@pytest.mark.parametrize("how", DIALOG_CLOSINGS)
def test_every_dialog_leaves_the_page_painted_again_and_the_first_click_after_it_counts(make_plakora, how):
    copy = make_plakora()
    # One sticker where the dialogs stand; page 0 full, its top sticker there
    # too.
    first = Sticker(44, 260, 130)
    corner = [Sticker(7, 0, 400)] * 99
    top = Sticker(12, 420, 200)
    art = started(copy, hints=(1, 1, 1, 1), pages={1: [first], 0: corner + [top]})
    wait_for_page(copy, art, 1, [first])

    def on(sticker):
        return on_screen(*opaque_point(art, sticker))

    # The information screen, then a right click flips the sticker under it.
    copy.click(*tool(IDM_INFO))
    dialog = close_then_click(copy, "AboutDialogBkg", how, on(first), button=3)
    first = first._replace(flipped=True)
    wait_for_page_under(copy, art, 1, [first], dialog, f"about-{how}.png")

    # A new sticker's hint, then the click that sticks it, which brings the
    # move hint, then a right click that flips the new sticker.
    copy.click(*palette(3))
    close_then_click(copy, "NewStkrDialogBkg", how, on_screen(480, 250))
    new = centred(art, palette_sticker(1, 3), 480, 250)
    dialog = close_then_click(copy, "MoveStkrDialogBkg", how, on(new), button=3)
    new = new._replace(flipped=True)
    wait_for_page_under(copy, art, 1, [first, new], dialog, f"move-{how}.png")

    # Each tool's hint, then the click that uses the tool.
    copy.click(*tool(IDM_FLIP))
    dialog = close_then_click(copy, "FlipStkrDialogBkg", how, on(new))
    new = new._replace(flipped=False)
    wait_for_page_under(copy, art, 1, [first, new], dialog, f"flip-{how}.png")
    wait_for_tool_look(copy, art, IDM_FLIP, pressed=False)
    copy.click(*tool(IDM_REMOVE))
    dialog = close_then_click(copy, "RemoveStkrDialogBkg", how, on(first))
    wait_for_page_under(copy, art, 1, [new], dialog, f"remove-{how}.png")
    wait_for_tool_look(copy, art, IDM_REMOVE, pressed=False)

    # The notice of a full page, then a right click that flips its top
    # sticker.
    copy.click(*tool(IDM_PREV_PAGE))
    wait_for_page(copy, art, 0, corner + [top])
    copy.click(*palette(3))
    dialog = close_then_click(copy, "NoMoreDialogBkg", how, on(top), button=3)
    wait_for_page_under(copy, art, 0, corner + [top._replace(flipped=True)], dialog, f"full-{how}.png")
    assert copy.running()


def test_a_hint_brought_up_by_a_stick_stands_over_the_page_with_that_sticker_on_it(make_plakora):
    copy = make_plakora()
    art = started(copy, hints=(1, 1, 1, 1))
    copy.click(*palette(3))
    # Closed by its button: the sticker in hand then stands at the button,
    # and one click far from it both moves and sticks it.
    hint = wait_for_face(copy, "NewStkrDialogBkg")
    copy.click(*button_middle(hint), delay=0.6)
    stuck = centred(art, palette_sticker(1, 3), 120, 200)
    copy.click(*on_screen(120, 200))
    move = wait_for_face(copy, "MoveStkrDialogBkg")
    # While the move hint is up, the page beside it shows the sticker where
    # it was stuck, not the page of a moment before.
    left = move["rect"][0]
    assert left > PAGE[0] + 200
    region = (PAGE[0], PAGE[1], left, PAGE[1] + PAGE[3])
    expected = page_picture(art, 1, [stuck]).crop((0, 0, left - PAGE[0], PAGE[3]))
    wait_for_screen(copy, expected, region, timeout=5, name="move-hint-over-the-stick.png")
    close_face(copy, "MoveStkrDialogBkg")
    wait_for_page(copy, art, 1, [stuck])
