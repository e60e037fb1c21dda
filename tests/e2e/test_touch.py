"""Touch screens and classroom boards, as far as they can be tried here:
the album's windows ask the tablet service for no press-and-hold and no
flicks, and mouse input that Windows makes from a finger (the touch
signature in its extra information) is taken as the mouse's, but for the
right click a finger held still becomes, which flips nothing."""

import time

from album import Sticker, assert_at_rest, centred, on_screen, opaque_point, palette, saved, started, wait_for_page
from plakora import probe

# Press-and-hold, tap and barrel feedback, flicks and the keys flicks send:
# all off.
GESTURES_OFF = 0x00000001 | 0x00000008 | 0x00000010 | 0x00010000 | 0x00100000


def touch(x, y, button="left"):
    assert probe("touch", str(x), str(y), button) == ""
    time.sleep(0.4)


def test_the_main_and_page_windows_turn_off_press_and_hold_and_flicks_both_ways(make_plakora):
    copy = make_plakora()
    started(copy)
    lines = probe("tablet").splitlines()
    assert lines == [f"{name} property=0x{GESTURES_OFF:x} answer=0x{GESTURES_OFF:x}" for name in ("main", "page")]
    assert copy.quit() == 0


def test_a_finger_takes_and_sticks_stickers_as_the_mouse_does_and_holding_it_still_flips_nothing(make_plakora):
    copy = make_plakora()
    sticker = Sticker(7, 300, 200)
    art = started(copy, pages={1: [sticker]})
    wait_for_page(copy, art, 1, [sticker])

    # A finger held still on the sticker: Windows makes it a right click.
    touch(*on_screen(*opaque_point(art, sticker)), button="right")
    time.sleep(2.5)
    wait_for_page(copy, art, 1, [sticker], name="touch-held.png")
    assert saved(copy, 1) == [sticker]

    # Taps take a sticker from the palette and stick it.
    touch(*palette(4))
    touch(*on_screen(500, 350))
    taken = centred(art, 4, 500, 350)
    wait_for_page(copy, art, 1, [sticker, taken], name="touch-taken.png")
    assert_at_rest(copy, place=(500, 350))

    # The same right click from the mouse flips, as ever: the finger's came
    # to the same window and was let go on purpose.
    copy.click(*on_screen(*opaque_point(art, sticker)), button=3)
    wait_for_page(copy, art, 1, [sticker._replace(flipped=True), taken])
    copy.key("Next")
    assert saved(copy, 1) == [sticker._replace(flipped=True), taken]
    assert copy.quit() == 0
