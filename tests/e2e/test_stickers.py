"""Stickers in a child's hands: taken from the palette, carried under the
hidden cursor and stuck, peeled and dragged, flipped and removed with the
right button and the two tools, and the page cleared; with the hints the
first time, the sounds each time, and the page files holding what the page
showed."""

import time

import pytest

from album import (IDM_CLEAR, IDM_FLIP, IDM_REMOVE, RELEASED, Ears, Sticker, assert_at_rest, button_middle, centred,
                   close_face, cursor_hidden, cursor_picture, no_dialog_comes, on_screen, opaque_point, options_file,
                   page_file, page_picture, page_shot, palette, pointer, same, saved, started, wait_for_file,
                   wait_for_page, wait_for_palette_look, wait_for_tool_look, warm_up)
from album import open_album as open_album_of
from plakora import Plakora, xdotool

FLIP, REMOVE, CLEAR = IDM_FLIP, IDM_REMOVE, IDM_CLEAR


def test_a_first_sticker_shows_its_hint_follows_the_hidden_cursor_sticks_with_the_move_hint_and_no_hint_comes_again(
        make_plakora):
    copy = make_plakora()
    art = started(copy, hints=(0, 0, 1, 1))
    warm_up(copy)
    dog = 0
    with Ears() as ears:
        copy.click(*palette(0))
        hint = close_face(copy, "NewStkrDialogBkg", name="new-sticker-hint.png")
        # Taken where the hint's button let the mouse go, centred under it.
        x, y = button_middle(hint)
        carried = centred(art, dog, x - 90, y - 90)
        wait_for_page(copy, art, 1, [carried], name="carried.png")
        assert cursor_hidden()
        wait_for_file(copy, "options2.dta", options_file(0, 0, 0, 1))

        copy.move(*on_screen(200, 150))
        wait_for_page(copy, art, 1, [centred(art, dog, 200, 150)])
        assert cursor_hidden()
        copy.click(*on_screen(200, 150))
        close_face(copy, "MoveStkrDialogBkg", name="move-hint.png")
    ears.check("peel", "stick")
    wait_for_file(copy, "options2.dta", options_file(0, 0, 0, 0))
    first = centred(art, dog, 200, 150)
    wait_for_palette_look(copy, art, 0, RELEASED)
    assert_at_rest(copy)
    wait_for_page(copy, art, 1, [first])

    # The second sticker comes at once, with no hint before or after.
    copy.click(*palette(1))
    copy.move(*on_screen(600, 300))
    second = centred(art, 1, 600, 300)
    wait_for_page(copy, art, 1, [first, second])
    copy.click(*on_screen(600, 300))
    assert no_dialog_comes()
    assert_at_rest(copy)
    assert copy.quit() == 0
    assert saved(copy, 1) == [first, second]

    # Nor after a restart.
    again = Plakora(copy.folder).start()
    try:
        open_album_of(again, art)
        wait_for_page(again, art, 1, [first, second])
        again.click(*palette(2))
        again.move(*on_screen(400, 450))
        third = centred(art, 2, 400, 450)
        wait_for_page(again, art, 1, [first, second, third])
        again.click(*on_screen(400, 450))
        assert no_dialog_comes()
        assert again.quit() == 0
    finally:
        again.stop()
    assert saved(again, 1) == [first, second, third]
    assert again.read_bytes("options2.dta") == options_file(0, 0, 0, 0)


def test_a_peeled_sticker_lands_where_released_on_top_and_the_leftmost_column_of_a_piece_does_not_peel(make_plakora):
    copy = make_plakora()
    bottom, middle, top = Sticker(5, 200, 150), Sticker(30, 260, 190, True), Sticker(60, 320, 230)
    art = started(copy, pages={1: [bottom, middle, top]})
    wait_for_page(copy, art, 1, [bottom, middle, top])
    warm_up(copy)
    grip = opaque_point(art, bottom, avoid=[middle, top])

    with Ears() as ears:
        copy.press(*on_screen(*grip))
        # Held on the page while the button is down.
        copy.move(20, 20)
        left, top_edge = pointer()
        assert 90 <= left < 934 and 90 <= top_edge < 678
        copy.move(*on_screen(600, 420))
        copy.release(*on_screen(600, 420))
    ears.check("peel", "stick")
    moved = centred(art, bottom.number, 600, 420)
    wait_for_page(copy, art, 1, [middle, top, moved], name="peeled.png")
    assert_at_rest(copy)

    # The top-left corner piece is opaque down its first column, which its
    # hit test leaves out: a press there peels nothing.
    with Ears() as ears:
        copy.press(*on_screen(0, 2))
        copy.move(*on_screen(300, 300))
        copy.release(*on_screen(300, 300))
    ears.check()
    wait_for_page(copy, art, 1, [middle, top, moved])
    assert_at_rest(copy)

    copy.key("Next")
    assert saved(copy, 1) == [middle, top, moved]


def test_the_right_button_and_the_one_click_tools_flip_and_remove_with_their_sounds_and_clear_empties_the_page(
        make_plakora):
    copy = make_plakora()
    cat, fish, apple = Sticker(3, 60, 60), Sticker(60, 360, 60), Sticker(85, 600, 300)
    spare = Sticker(100, 300, 250)
    art = started(copy, pages={1: [cat, fish, apple], 2: [spare]})
    wait_for_page(copy, art, 1, [cat, fish, apple])
    copy.move(*on_screen(400, 500))
    arrow = cursor_picture()
    warm_up(copy)

    with Ears() as ears:
        copy.click(*on_screen(*opaque_point(art, cat)), button=3)
        cat = cat._replace(flipped=True)
        wait_for_page(copy, art, 1, [cat, fish, apple])

        copy.key("f")
        wait_for_tool_look(copy, art, FLIP, pressed=True)
        flip_cursor = cursor_picture()
        assert flip_cursor != arrow
        copy.click(*on_screen(*opaque_point(art, fish)))
        fish = fish._replace(flipped=True)
        wait_for_page(copy, art, 1, [cat, fish, apple], name="flipped.png")
        wait_for_tool_look(copy, art, FLIP, pressed=False)

        copy.key("r")
        wait_for_tool_look(copy, art, REMOVE, pressed=True)
        copy.click(*on_screen(*opaque_point(art, apple)))
        wait_for_page(copy, art, 1, [cat, fish])
        wait_for_tool_look(copy, art, REMOVE, pressed=False)

        # On empty page the remove tool removes nothing and is spent.
        copy.key("r")
        copy.click(*on_screen(500, 450))
        wait_for_tool_look(copy, art, REMOVE, pressed=False)
        copy.move(*on_screen(520, 460))
        assert cursor_picture() == arrow
    ears.check("flip", "flip", "remove")
    wait_for_page(copy, art, 1, [cat, fish])
    # A click on a sticker now peels and sticks it again; it stays.
    grip = opaque_point(art, fish)
    copy.click(*on_screen(*grip))
    fish = centred(art, fish.number, *grip, flipped=True)
    wait_for_page(copy, art, 1, [cat, fish])

    with Ears() as ears:
        copy.key("c")
        wait_for_page(copy, art, 1, [], name="cleared.png")
        assert copy.read_bytes("save2/page01.sav") == page_file([])
        copy.key("c")
    ears.check("clear")
    assert copy.read_bytes("save2/page01.sav") == page_file([])

    # Clear lets the flip button up but leaves the flip tool armed: on the
    # next page its first click flips.
    copy.key("f")
    wait_for_tool_look(copy, art, FLIP, pressed=True)
    copy.key("c")
    wait_for_tool_look(copy, art, FLIP, pressed=False)
    copy.move(*on_screen(420, 320))
    assert cursor_picture() == flip_cursor
    copy.key("Next")
    wait_for_page(copy, art, 2, [spare])
    with Ears() as ears:
        copy.click(*on_screen(*opaque_point(art, spare)))
    ears.check("flip")
    spare = spare._replace(flipped=True)
    wait_for_page(copy, art, 2, [spare])
    assert_at_rest(copy)
    assert copy.quit() == 0
    assert saved(copy, 1) == []
    assert saved(copy, 2) == [spare]


def test_a_quick_click_on_the_palette_button_just_dragged_from_starts_a_carry_that_follows_the_pointer(make_plakora):
    copy = make_plakora()
    art = started(copy)
    # Dragged out of its button onto the page and let go there, then the
    # same button clicked again at once: the two presses come close enough
    # together, at one place, for a double click.
    copy.press(*palette(4), delay=0.05)
    copy.move(*on_screen(300, 250), delay=0.05)
    copy.release(*on_screen(300, 250), delay=0.05)
    copy.click(*palette(4))
    dropped = centred(art, 4, 300, 250)
    for place in [(500, 350), (520, 380)]:
        copy.move(*on_screen(*place))
        wait_for_page(copy, art, 1, [dropped, centred(art, 4, *place)], name="second-carry.png")
        assert cursor_hidden()
    copy.click(*on_screen(520, 380))
    assert_at_rest(copy)
    copy.key("Next")
    assert saved(copy, 1) == [dropped, centred(art, 4, 520, 380)]
    assert copy.quit() == 0


@pytest.mark.parametrize("presses", ["double click", "another button"])
def test_a_second_press_on_the_palette_during_a_carry_keeps_the_sticker_in_hand_or_takes_the_other(make_plakora,
                                                                                                    presses):
    # Young children double-click everything; the second press used to stick
    # the sticker at once, half hidden at the page's edge.
    copy = make_plakora()
    art = started(copy)
    if presses == "double click":
        copy.move(*palette(4))
        xdotool("click", "--repeat", "2", "--delay", "80", "1")
        wanted = 4
    else:
        copy.click(*palette(4), delay=0.05)
        copy.click(*palette(6))
        wanted = 6
    time.sleep(0.5)
    assert cursor_hidden(), "no sticker in hand"
    for place in [(500, 350), (400, 300)]:
        copy.move(*on_screen(*place))
        wait_for_page(copy, art, 1, [centred(art, wanted, *place)], name="carried-after-second-press.png")
    copy.click(*on_screen(400, 300))
    assert_at_rest(copy)
    copy.key("Next")
    assert saved(copy, 1) == [centred(art, wanted, 400, 300)]
    assert copy.quit() == 0


# --- faults kept out ------------------------------------------------------------

START_PAGE = [Sticker(7, 120, 300), Sticker(40, 560, 120, True)]
ON_PAGE = on_screen(420, 330)


def carry(copy):
    copy.click(*palette(0))
    copy.move(*ON_PAGE)


def press_and_hold(copy, art):
    copy.press(*on_screen(*opaque_point(art, START_PAGE[1])))
    copy.move(*on_screen(300, 200))


def same_count(count):
    return count


def one_more(count):
    return count + 1


# Each: what the child does, and how many stickers the page keeps after it
# (None where the platform decides where a quick second click goes).
SEQUENCES = {
    "a palette carry then a right click": (lambda c, a: (carry(c), c.click(*ON_PAGE, button=3)), same_count),
    "a palette carry then the next page and back": (
        lambda c, a: (carry(c), c.key("Next"), c.key("Prior")), one_more),
    "a palette carry then clear": (lambda c, a: (carry(c), c.key("c")), lambda count: 0),
    "a palette carry then the remove key and a click": (
        lambda c, a: (carry(c), c.key("r"), c.click(*ON_PAGE)), one_more),
    "a palette carry then a click on the frame": (lambda c, a: (carry(c), c.click(45, 60)), one_more),
    "a palette carry then the information key": (
        lambda c, a: (carry(c), c.key("i"), close_face(c, "AboutDialogBkg", how="Return")), one_more),
    "a palette carry then the flip key with its hint still to come": (
        lambda c, a: (carry(c), c.key("f"), close_face(c, "FlipStkrDialogBkg", how="Escape"),
                      c.click(*on_screen(700, 500))), one_more),
    # The second button's sticker is taken instead of the first's.
    "two quick palette clicks then a click on the page": (
        lambda c, a: (c.click(*palette(0), delay=0.05), c.click(*palette(1)), c.move(*ON_PAGE),
                      c.click(*ON_PAGE)), one_more),
    "the flip key with its hint then a palette carry and a click": (
        lambda c, a: (c.key("f"), close_face(c, "FlipStkrDialogBkg", how="Return"), carry(c), c.click(*ON_PAGE)),
        one_more),
    "a peel held through the next page and released": (
        lambda c, a: (press_and_hold(c, a), c.key("Next"), c.release(*on_screen(300, 200))), lambda count: 0),
    "a peel held through a right click and released": (
        lambda c, a: (press_and_hold(c, a), c.click(*on_screen(300, 200), button=3),
                      c.move(*on_screen(350, 250)), c.release(*on_screen(350, 250))), same_count),
    "a press on empty page dragged onto a palette button and released": (
        lambda c, a: (c.press(*on_screen(420, 500)), c.move(*palette(3)), c.release(*palette(3))), same_count),
}

# One run of the program for each group, every group starting from the same
# page with the flip hint still to come. A peel comes first in its group, as
# it grips a sticker where the page file put it; what leaves page 1 comes
# last.
GROUPS = {
    "carries ended by the mouse and by keys": [
        "a palette carry then a right click", "a palette carry then the remove key and a click",
        "the flip key with its hint then a palette carry and a click", "a palette carry then clear"],
    "drags and clicks off the page": [
        "a peel held through a right click and released", "a palette carry then a click on the frame",
        "two quick palette clicks then a click on the page"],
    "carries ended by dialogs": [
        "a palette carry then the information key", "a palette carry then the flip key with its hint still to come"],
    "page turns": [
        "a press on empty page dragged onto a palette button and released",
        "a palette carry then the next page and back", "a peel held through the next page and released"],
}


@pytest.mark.parametrize("group", GROUPS)
def test_no_sequence_leaves_the_cursor_hidden_or_held_or_a_sticker_following_and_nothing_placed_is_lost(
        make_plakora, group):
    copy = make_plakora()
    art = started(copy, hints=(1, 0, 0, 0), pages={1: START_PAGE})
    wait_for_page(copy, art, 1, START_PAGE)
    count, page = len(START_PAGE), 1
    for sequence in GROUPS[group]:
        act, counted = SEQUENCES[sequence]
        act(copy, art)
        time.sleep(0.5)
        try:
            assert_at_rest(copy)
        except AssertionError as error:
            raise AssertionError(f"after {sequence}: {error}") from None
        count = counted(count)
        if sequence.endswith("the next page and released"):
            # Page 1 was saved as it was at the turn, in the middle of the drag.
            assert saved(copy, 1) == [*saved(copy, 1)[:-1], centred(art, 40, 300, 200, flipped=True)]
            assert len(saved(copy, 1)) == len(START_PAGE) + 1
            page = 2
        shown = page_shot(copy)
        # Turning away saves the page; turning back rebuilds it from the file.
        copy.key("Next")
        kept = saved(copy, page)
        assert same(shown, page_picture(art, page, kept)), f"after {sequence}: the page file holds what it showed"
        assert count is None or len(kept) == count, sequence
        count = len(kept)
        copy.key("Prior")
        wait_for_page(copy, art, page, kept)
    shown = page_shot(copy)
    assert copy.quit() == 0
    assert same(shown, page_picture(art, page, saved(copy, page)))
