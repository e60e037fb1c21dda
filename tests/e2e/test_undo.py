"""A child's mistakes taken back with Ctrl+Z and done again with Ctrl+Y,
on the screen and in the page file, with the peel and stick sounds; a carry
ended by Ctrl+Z; and stickers dragged straight from the palette onto the
page, or let go off it."""

import time

from album import (Ears, Sticker, assert_at_rest, centred, close_face, cursor_hidden, no_dialog_comes, on_screen,
                   opaque_point, open_album, options_file, palette, saved, wait_for_file, wait_for_page,
                   wait_for_palette_look, warm_up)
from plakora import wait_until
from album import RELEASED
# The album opened on prepared files, and no mouse button left held after a
# test.
from album import started


def saved_by_turning(copy, art, stickers):
    """Turns to the next page and back, which saves page 1 and builds it
    again from its file; what the file holds."""
    copy.key("Next")
    wait_for_page(copy, art, 2, [])
    copy.key("Prior")
    wait_for_page(copy, art, 1, stickers)
    return saved(copy, 1)


def test_undo_and_redo_take_back_each_change_on_the_screen_and_in_the_page_file(make_plakora):
    copy = make_plakora()
    art = started(copy)
    warm_up(copy)
    # An empty history does nothing and plays nothing.
    with Ears() as ears:
        copy.key("ctrl+z")
        copy.key("ctrl+y")
        copy.key("ctrl+shift+z")
        time.sleep(0.5)
    ears.check()
    wait_for_page(copy, art, 1, [])

    def stick(index, x, y):
        copy.click(*palette(index))
        copy.move(*on_screen(x, y))
        copy.click(*on_screen(x, y))
        return centred(art, index, x, y)

    def check(stickers, name=None):
        wait_for_page(copy, art, 1, stickers, name=name)
        assert saved_by_turning(copy, art, stickers) == stickers

    a = stick(0, 150, 150)
    check([a])
    b = stick(5, 420, 300)
    check([a, b])
    c = stick(10, 650, 420)
    check([a, b, c])
    grip = opaque_point(art, b, avoid=[c])
    copy.press(*on_screen(*grip))
    copy.move(*on_screen(300, 460))
    copy.release(*on_screen(300, 460))
    moved = centred(art, b.number, 300, 460)
    check([a, c, moved])
    copy.click(*on_screen(*opaque_point(art, a)), button=3)
    flipped = a._replace(flipped=True)
    check([flipped, c, moved])
    copy.key("c")
    check([], name="cleared.png")

    # The clear, the flip, the move (back under the third sticker) and the
    # third sticker's stick; then the stick again. Each sound is listened
    # for alone, away from the page turns that check the file.
    steps = [("ctrl+z", [flipped, c, moved], "peel"), ("ctrl+z", [a, c, moved], "peel"),
             ("ctrl+z", [a, b, c], "peel"), ("ctrl+z", [a, b], "peel"), ("ctrl+y", [a, b, c], "stick")]
    for step, (keys, expected, heard) in enumerate(steps):
        with Ears() as ears:
            copy.key(keys)
            wait_for_page(copy, art, 1, expected, name=f"step-{step + 1}.png")
        ears.check(heard)
        check(expected)
    # Ctrl+Shift+Z redoes too.
    copy.key("ctrl+shift+z")
    check([a, c, moved])
    assert copy.quit() == 0
    assert saved(copy, 1) == [a, c, moved]


def test_ctrl_z_while_a_sticker_is_carried_only_ends_the_carry(make_plakora):
    copy = make_plakora()
    kept = Sticker(7, 300, 200)
    art = started(copy, pages={1: [kept]})
    warm_up(copy)

    # A new sticker from the palette, under the hidden cursor: gone as if
    # never taken.
    copy.click(*palette(2))
    copy.move(*on_screen(500, 400))
    wait_for_page(copy, art, 1, [kept, centred(art, 2, 500, 400)])
    assert cursor_hidden()
    copy.key("ctrl+z")
    wait_for_page(copy, art, 1, [kept], name="carry-undone.png")
    wait_for_palette_look(copy, art, 2, RELEASED)
    assert_at_rest(copy)

    # A peeled one, dragged with the button held: back where it was.
    copy.press(*on_screen(*opaque_point(art, kept)))
    copy.move(*on_screen(600, 450))
    wait_for_page(copy, art, 1, [centred(art, kept.number, 600, 450)])
    copy.key("ctrl+z")
    wait_for_page(copy, art, 1, [kept], name="drag-undone.png")
    copy.release(*on_screen(600, 450))
    assert_at_rest(copy)
    wait_for_page(copy, art, 1, [kept])

    # Neither carry was a step: the history is still empty.
    with Ears() as ears:
        copy.key("ctrl+z")
        time.sleep(0.5)
    ears.check()
    wait_for_page(copy, art, 1, [kept])
    assert copy.quit() == 0
    assert saved(copy, 1) == [kept]


def test_a_sticker_dragged_from_the_palette_sticks_where_let_go_and_one_let_go_off_the_page_is_gone(make_plakora):
    copy = make_plakora()
    art = started(copy, hints=(0, 0, 1, 1))
    warm_up(copy)

    with Ears() as ears:
        copy.press(*palette(3))
        # Out of the button and onto the page: the sticker comes under the
        # pointer, which stays in sight.
        copy.move(*on_screen(250, 200))
        wait_for_page(copy, art, 1, [centred(art, 3, 250, 200)], name="dragged.png")
        assert not cursor_hidden()
        copy.move(*on_screen(500, 330))
        wait_for_page(copy, art, 1, [centred(art, 3, 500, 330)])
        copy.release(*on_screen(500, 330))
        # The first sticker's two hints come once it is stuck.
        close_face(copy, "NewStkrDialogBkg")
        close_face(copy, "MoveStkrDialogBkg")
    ears.check("peel", "stick")
    dropped = centred(art, 3, 500, 330)
    wait_for_file(copy, "options2.dta", options_file(0, 0, 0, 0))
    wait_for_page(copy, art, 1, [dropped])
    wait_for_palette_look(copy, art, 3, RELEASED)
    assert_at_rest(copy)

    # Over the page and back onto its button: nothing is stuck.
    with Ears() as ears:
        copy.press(*palette(4))
        copy.move(*on_screen(600, 300))
        wait_for_page(copy, art, 1, [dropped, centred(art, 4, 600, 300)])
        copy.move(*palette(4))
        copy.release(*palette(4))
        assert no_dialog_comes(1)
    ears.check("peel")
    wait_for_page(copy, art, 1, [dropped], name="let-go-off-page.png")
    copy.move(*on_screen(700, 500))
    wait_for_palette_look(copy, art, 4, RELEASED)
    assert_at_rest(copy)

    # Nor off the page on the frame; and Ctrl+Z takes back the one stuck.
    copy.press(*palette(5))
    copy.move(*on_screen(400, 400))
    copy.move(60, 40)
    copy.release(60, 40)
    wait_for_page(copy, art, 1, [dropped])
    assert_at_rest(copy)
    copy.key("ctrl+z")
    wait_for_page(copy, art, 1, [])
    assert copy.quit() == 0
    assert saved(copy, 1) == []


def test_a_drag_onto_a_full_page_shows_the_notice_and_sticks_nothing(make_plakora):
    copy = make_plakora()
    full = [Sticker(1, 8 * (i % 20) + 100, 40 * (i // 20) + 100) for i in range(100)]
    art = started(copy, pages={1: full})
    wait_for_page(copy, art, 1, full)
    with Ears() as ears:
        copy.press(*palette(6))
        copy.move(*on_screen(600, 450))
        # The notice comes as the sticker leaves its button; the child lets
        # go, then presses its button.
        copy.release(*on_screen(600, 450))
        close_face(copy, "NoMoreDialogBkg", name="full-page-notice.png")
    ears.check()
    wait_for_page(copy, art, 1, full)
    copy.move(*on_screen(700, 500))
    wait_for_palette_look(copy, art, 6, RELEASED)
    assert_at_rest(copy, place=(650, 450))
    assert copy.quit() == 0
    assert saved(copy, 1) == full


def test_a_page_cleared_and_a_sticker_removed_come_back_with_ctrl_z_after_a_restart(make_plakora):
    # The broom, or "c" in a keyboard bash, then the day ends.
    copy = make_plakora()
    stickers = [Sticker(3, 200, 150), Sticker(30, 500, 300, True)]
    art = started(copy, pages={1: stickers})
    wait_for_page(copy, art, 1, stickers)
    copy.key("c")
    wait_for_page(copy, art, 1, [])
    wait_until(lambda: saved(copy, 1) == [], 10, what="the cleared page saved")
    assert copy.quit() == 0
    assert copy.path("save2/page01.sav.undo").is_file()

    copy.start()
    open_album(copy, art)
    wait_for_page(copy, art, 1, [], name="next-day-cleared.png")
    with Ears() as ears:
        copy.key("ctrl+z")
        wait_for_page(copy, art, 1, stickers, name="next-day-undone.png")
    ears.check("peel")
    wait_until(lambda: saved(copy, 1) == stickers, 10, what="the page saved as it came back")
    # And redone, as the same day.
    copy.key("ctrl+y")
    wait_for_page(copy, art, 1, [])
    assert copy.quit() == 0
