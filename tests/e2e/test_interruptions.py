"""What a child or Windows does in the middle of something: another window
comes to the front during a carry or a drag, a click lands outside the page,
the print dialog is cancelled while carrying, a tool is chosen through its
hint or put away with Escape, the session ends, and a close comes from
outside while a dialog is up. Nothing the child made is lost or left
hidden."""

import time

import pytest

from album import (Sticker, assert_at_rest, button_middle, centred, close_face, cursor_hidden, cursor_picture,
                   no_dialog_comes, on_screen, opaque_point, options_file, palette, pointer, saved, sticker_size,
                   tool, wait_for_face, wait_for_page, wait_for_palette_look, wait_for_tool_look)
from plakora import bitmap_dialog, cover_window, probe, probe_state, wait_until, xdotool
from printing import press_print_dialog, wait_for_print_dialog
from album import PAGE, RELEASED
# The same start and the same held-button clean-up as the sticker tests.
from album import started

FLIP, REMOVE = 1004, 1005
PAGE_SIZE = (844, 588)


def centre_on_page(art, sticker):
    width, height = sticker_size(art, sticker.number)
    x, y = sticker.x + width // 2, sticker.y + height // 2
    return 0 <= x <= PAGE_SIZE[0] and 0 <= y <= PAGE_SIZE[1]


def carry_from_palette(copy, art, index, x, y, others=()):
    """A sticker clicked out of its palette button and carried to x, y of the
    page, seen there; the sticker as it would be stuck."""
    copy.click(*palette(index))
    copy.move(*on_screen(x, y))
    carried = centred(art, index, x, y)
    wait_for_page(copy, art, 1, [*others, carried])
    return carried


def switch_away_and_back(make_plakora, copy):
    with cover_window():
        wait_until(lambda: probe_state()["foreground"] == 0, 10, what="the cover to take the front")
    come_back(make_plakora, copy)


def come_back(make_plakora, copy):
    """A second copy started in the same folder brings the album to the
    front again and ends (there is no window manager to click with)."""
    assert make_plakora(copy.folder.name).start(wait=False).wait_exit(30) == 0
    wait_until(lambda: probe_state()["foreground"] == 1, 10, what="the album to come back")


@pytest.mark.parametrize("how", ["palette", "drag"])
def test_a_window_in_front_ends_a_carry_and_a_drag_leaving_the_sticker_stuck_and_the_cursor_free(make_plakora, how):
    copy = make_plakora()
    resting = Sticker(20, 100, 100)
    art = started(copy, pages={1: [resting]} if how == "drag" else None)
    if how == "palette":
        copy.click(*palette(0))
        copy.move(*on_screen(300, 200))
        held = centred(art, 0, 300, 200)
        expected = [held]
        assert cursor_hidden()
    else:
        copy.press(*on_screen(*opaque_point(art, resting)))
        copy.move(*on_screen(500, 300))
        held = centred(art, resting.number, 500, 300)
        expected = [held]
    wait_for_page(copy, art, 1, expected, name="before-cover.png")

    with cover_window():
        wait_until(lambda: probe_state()["foreground"] == 0, 10, what="the cover to take the front")
        wait_until(lambda: copy.log_contains("WM_Activateapp: wParam = 0"), 10, what="the deactivation")
        # Away from the album the pointer goes where it is sent.
        for place in [(20, 20), (1000, 740), (500, 400)]:
            copy.move(*place)
            assert pointer() == place
        xdotool("mouseup", 1, check=False)
    come_back(make_plakora, copy)

    wait_for_page(copy, art, 1, expected, name="after-cover.png")
    if how == "palette":
        wait_for_palette_look(copy, art, 0, RELEASED)
    assert_at_rest(copy)
    copy.key("Next")
    # Saved as the page turns, after the key's look.
    wait_for_page(copy, art, 2, [])
    assert saved(copy, 1) == expected
    assert copy.quit() == 0


@pytest.mark.parametrize("place", [(20, 300), (500, 10), (1010, 760)], ids=["left", "above", "below-right"])
def test_a_click_that_jumps_outside_the_page_sticks_the_sticker_with_its_centre_on_the_page(make_plakora, place):
    copy = make_plakora()
    art = started(copy)
    copy.click(*palette(3))
    copy.move(*on_screen(400, 300))
    # The jump and the click come together, before any move that would
    # bring the sticker back.
    xdotool("mousemove", *place, "click", 1)
    time.sleep(0.5)
    assert_at_rest(copy)
    copy.key("Next")
    # Saved as the page turns, after the key's look.
    wait_for_page(copy, art, 2, [])
    stickers = saved(copy, 1)
    assert len(stickers) == 1 and stickers[0].number == 3
    assert centre_on_page(art, stickers[0]), stickers
    assert copy.quit() == 0


def test_a_print_cancelled_while_carrying_sticks_the_sticker_and_releases_its_palette_button(make_plakora):
    copy = make_plakora()
    art = started(copy)
    carried = carry_from_palette(copy, art, 2, 250, 350)
    copy.key("p")
    press_print_dialog("cancel")
    wait_for_palette_look(copy, art, 2, RELEASED)
    wait_for_page(copy, art, 1, [carried])
    assert_at_rest(copy)

    # A second sticker from another button: the first button stays released
    # when the palette is drawn again by the window in front going away.
    copy.click(*palette(5))
    copy.click(*on_screen(600, 300))
    switch_away_and_back(make_plakora, copy)
    wait_for_palette_look(copy, art, 2, RELEASED)
    wait_for_palette_look(copy, art, 5, RELEASED)
    assert copy.quit() == 0


HINT_FACES = {FLIP: "FlipStkrDialogBkg", REMOVE: "RemoveStkrDialogBkg"}


@pytest.mark.parametrize("with_hint", [True, False], ids=["hint", "no-hint"])
@pytest.mark.parametrize("command", [FLIP, REMOVE], ids=["flip", "remove"])
def test_an_armed_tool_shows_its_button_pressed_with_or_without_its_hint(make_plakora, command, with_hint):
    copy = make_plakora()
    hints = (1 if command == FLIP and with_hint else 0, 1 if command == REMOVE and with_hint else 0, 0, 0)
    art = started(copy, hints=hints)
    copy.click(*tool(command))
    if with_hint:
        close_face(copy, HINT_FACES[command])
    copy.move(*on_screen(400, 300))
    wait_for_tool_look(copy, art, command, pressed=True)
    assert copy.quit() == 0


@pytest.mark.parametrize("carrying", [False, True], ids=["stuck", "carried"])
def test_the_end_of_the_session_saves_the_page_and_the_options_without_the_ending_screen(make_plakora, carrying):
    copy = make_plakora()
    art = started(copy)
    copy.click(*palette(1))
    copy.move(*on_screen(420, 260))
    if not carrying:
        copy.click(*on_screen(420, 260))
    sticker = centred(art, 1, 420, 260)
    wait_for_page(copy, art, 1, [sticker])
    copy.path("options2.dta").unlink()

    assert probe("endsession") == "query=1"
    assert saved(copy, 1) == [sticker]
    assert copy.read_bytes("options2.dta") == options_file(0, 0, 0, 0)
    assert copy.log_contains("WM_ENDSESSION")
    assert no_dialog_comes()
    assert copy.running()


# A second launch enables the album's window again while its dialog is up,
# before or after the close came.
@pytest.mark.parametrize("dialog, second_launch", [
    ("information", None), ("print", None),
    ("information", "before"), ("information", "after"), ("print", "after"),
])
def test_a_close_from_outside_waits_for_the_open_dialog_then_ends_normally(make_plakora, dialog, second_launch):
    copy = make_plakora()
    started(copy, pages={1: [Sticker(7, 300, 200)]})
    if dialog == "information":
        copy.key("i")
        about = wait_for_face(copy, "AboutDialogBkg")
    else:
        copy.key("p")
        wait_for_print_dialog()

    def launch_again():
        assert make_plakora(copy.folder.name).start(wait=False).wait_exit(30) == 0

    if second_launch == "before":
        launch_again()
    probe("close")
    if second_launch == "after":
        launch_again()
    time.sleep(2.5)
    # Still the same dialog, and no ending screen over it.
    if dialog == "information":
        assert bitmap_dialog()["rect"] == about["rect"]
        close_face(copy, "AboutDialogBkg")
    else:
        assert bitmap_dialog() is None
        press_print_dialog("cancel")
    assert copy.log_contains("WM_CLOSE waits for the dialog")
    close_face(copy, "EndingScrnDialogBkg")
    assert copy.wait_exit(30) == 0
    assert saved(copy, 1) == [Sticker(7, 300, 200)]


def test_a_close_from_outside_while_minimised_brings_the_album_back_with_an_ending_screen_that_works(make_plakora):
    # The taskbar's close of a minimised album, as the setup program's "open"
    # box leads a parent to it.
    copy = make_plakora()
    started(copy, pages={1: [Sticker(7, 300, 200)]})
    probe("minimise")
    wait_until(lambda: probe_state()["iconic"] == 1, 10, what="the album to be minimised")
    probe("close")
    ending = wait_for_face(copy, "EndingScrnDialogBkg", name="ending-after-minimised.png")
    assert ending["rect"] == (0, 0, 1024, 768)
    assert probe_state()["iconic"] == 0
    close_face(copy, "EndingScrnDialogBkg", how="click")
    assert copy.wait_exit(30) == 0
    assert saved(copy, 1) == [Sticker(7, 300, 200)]


def test_a_close_from_outside_during_a_hint_lets_the_sticker_come_and_saves_it(make_plakora):
    copy = make_plakora()
    art = started(copy, hints=(0, 0, 1, 0))
    copy.click(*palette(4))
    hint = wait_for_face(copy, "NewStkrDialogBkg")
    probe("close")
    time.sleep(1)
    close_face(copy, "NewStkrDialogBkg")
    close_face(copy, "EndingScrnDialogBkg")
    assert copy.wait_exit(30) == 0
    x, y = button_middle(hint)
    assert saved(copy, 1) == [centred(art, 4, x - PAGE[0], y - PAGE[1])]


def test_a_drag_from_the_palette_ended_by_a_page_turn_is_stuck_on_the_page_or_gone(make_plakora):
    copy = make_plakora()
    art = started(copy)

    # Held over the frame, off the page, when the page turns: gone, as if
    # it had never been taken, on neither page.
    copy.press(*palette(3))
    copy.move(*on_screen(400, 300))
    copy.move(60, 40)
    copy.key("Next")
    wait_for_page(copy, art, 2, [], name="turned-off-page.png")
    copy.release(60, 40)
    assert saved(copy, 1) == []
    assert_at_rest(copy)
    copy.key("Prior")
    wait_for_page(copy, art, 1, [])

    # Held over the page: stuck where it is and saved with the page left.
    copy.press(*palette(4))
    copy.move(*on_screen(350, 250))
    held = centred(art, 4, 350, 250)
    wait_for_page(copy, art, 1, [held])
    copy.key("Next")
    wait_for_page(copy, art, 2, [], name="turned-on-page.png")
    copy.release(*on_screen(350, 250))
    assert saved(copy, 1) == [held]
    assert_at_rest(copy)
    copy.key("Prior")
    wait_for_page(copy, art, 1, [held])
    assert copy.quit() == 0
    assert saved(copy, 1) == [held]
    assert saved(copy, 2) == []


def test_a_carry_ended_by_switching_away_is_a_step_that_a_later_undo_leaves_alone(make_plakora):
    copy = make_plakora()
    art = started(copy)
    first = carry_from_palette(copy, art, 0, 300, 200)
    switch_away_and_back(make_plakora, copy)
    wait_for_page(copy, art, 1, [first])

    # A second carry undone: only it goes, and a redo brings it back.
    second = carry_from_palette(copy, art, 1, 550, 350, others=[first])
    copy.key("ctrl+z")
    wait_for_page(copy, art, 1, [first], name="second-undone.png")
    assert_at_rest(copy)
    copy.key("ctrl+y")
    wait_for_page(copy, art, 1, [first, second], name="second-redone.png")
    assert copy.quit() == 0
    assert saved(copy, 1) == [first, second]


@pytest.mark.parametrize("command, armed_by", [(REMOVE, "button"), (FLIP, "key")], ids=["remove", "flip"])
def test_escape_puts_an_armed_tool_away_and_the_next_click_on_a_sticker_leaves_it_on_the_page(make_plakora, command,
                                                                                              armed_by):
    copy = make_plakora()
    sticker = Sticker(44, 300, 200)
    art = started(copy, pages={1: [sticker]})
    wait_for_page(copy, art, 1, [sticker])
    empty = on_screen(100, 500)
    copy.move(*empty)
    arrow = cursor_picture()

    if armed_by == "button":
        copy.click(*tool(command))
    else:
        copy.key("r" if command == REMOVE else "f")
    copy.move(*empty)
    wait_for_tool_look(copy, art, command, pressed=True)
    assert cursor_picture() != arrow

    copy.key("Escape")
    wait_for_tool_look(copy, art, command, pressed=False)
    assert cursor_picture() == arrow
    copy.click(*on_screen(*opaque_point(art, sticker)))
    copy.move(*empty)
    time.sleep(1)
    wait_for_page(copy, art, 1, [sticker])
    assert cursor_picture() == arrow
    assert copy.quit() == 0
    assert saved(copy, 1) == [sticker]
