"""The title screen and the album screen round the page, with their buttons:
what they show, checked pixel by pixel against the pictures in the data
folder, and how the buttons answer the mouse and the keys."""

import pytest

# The layout, the pictures and wait_for_screen live in album; older tests
# take them from here.
from album import (CHOSEN, HOVER, PAGE, PAGE_LABEL, PALETTE, PRESSED, RELEASED, START,  # noqa: F401
                   TABS, TITLE_PICTURE, TOOLS, Art, box, centre, cursor_picture, palette_places, same,
                   start_album, wait_for_button, wait_for_screen)
from plakora import SCREEN, wait_until


# --- the title screen ----------------------------------------------------------

def test_the_title_screen_tiles_the_backdrop_round_the_picture_and_the_start_button(plakora):
    art = Art(plakora)
    shot = wait_for_screen(plakora, art.title_screen(), timeout=30, name="title.png")
    assert shot.size == SCREEN


def test_the_start_button_shows_its_pressed_look_while_held_and_a_click_opens_the_album(plakora):
    art = Art(plakora)
    wait_for_screen(plakora, art.title_screen(), timeout=30)
    plakora.press(*centre(*START))
    wait_for_button(plakora, START, art.start_button(pressed=True))
    plakora.release(*centre(*START))
    wait_for_screen(plakora, art.album_screen(), timeout=20, name="album.png")


@pytest.mark.parametrize("key", ["Return", "space"])
def test_enter_or_space_opens_the_album_on_page_1_with_set_1(plakora, key):
    art = Art(plakora)
    start_album(plakora, art, how=key)


def test_on_the_album_screen_enter_and_space_do_nothing_and_the_start_button_is_gone(plakora):
    art = Art(plakora)
    start_album(plakora, art, how="click")
    for key in ["Return", "space", "Return"]:
        plakora.key(key)
    # A second start would read the album's pictures again and make a
    # second page window and set of buttons over the first.
    plakora.move(*centre(*START))
    plakora.click(*centre(*START))
    shot = wait_for_screen(plakora, art.album_screen(), timeout=5)
    assert same(shot, art.album_screen())
    assert plakora.running()


# --- the palette -------------------------------------------------------------------

def test_a_palette_button_shows_hover_pressed_and_released_and_61_pixels_in_is_outside(plakora):
    art = Art(plakora)
    start_album(plakora, art)
    x, y = PALETTE[0]

    plakora.move(x + 30, y + 30)
    wait_for_button(plakora, (x, y), art.palette_face(1, 1, HOVER))
    plakora.move(x + 100, y + 30)  # onto the frame
    wait_for_button(plakora, (x, y), art.palette_face(1, 1, RELEASED))

    plakora.move(x + 30, y + 30)
    wait_for_button(plakora, (x, y), art.palette_face(1, 1, HOVER))
    plakora.press(x + 30, y + 30)
    wait_for_button(plakora, (x, y), art.palette_face(1, 1, PRESSED))
    # The button holds the mouse while pressed; 61 pixels in is outside and
    # lets it go at once. (60 still counts as inside, but Wine sends its own
    # leave notification by the window under the pointer even while the
    # button holds the mouse, so there the pressed look lasts only until
    # that arrives; the unit tests check 60 against the procedure itself.)
    plakora.move(x + 61, y + 30)
    wait_for_button(plakora, (x, y), art.palette_face(1, 1, RELEASED))
    plakora.release(x + 61, y + 30)
    wait_for_button(plakora, (x, y), art.palette_face(1, 1, RELEASED))
    # Its neighbours never changed.
    for index, place in enumerate(PALETTE[1:], start=2):
        wait_for_button(plakora, place, art.palette_face(1, index, RELEASED), timeout=2)


# --- the set tabs ------------------------------------------------------------------

def test_a_click_on_tab_3_presses_it_releases_tab_1_and_shows_set_3_and_a_second_click_changes_nothing(plakora):
    art = Art(plakora)
    start_album(plakora, art)
    tab3 = TABS[2]
    plakora.click(*centre(*tab3[1:5]))
    plakora.move(512, 384)  # over the page, away from every button
    expected = art.album_screen(set_number=3)
    shot = wait_for_screen(plakora, expected, timeout=10, name="set3.png")

    plakora.click(*centre(*tab3[1:5]))
    plakora.move(512, 384)
    again = wait_for_screen(plakora, expected, timeout=5)
    assert same(again, shot)


def test_a_held_tab_stays_pressed_60_pixels_in_and_lets_go_at_61(plakora):
    art = Art(plakora)
    start_album(plakora, art)
    _, x, y, width, height, _ = TABS[1]
    plakora.press(x + 30, y + 30)
    wait_for_button(plakora, (x, y), art.tab(1010, pressed=True))
    plakora.move(x + 60, y + 30)
    wait_for_button(plakora, (x, y), art.tab(1010, pressed=True))
    plakora.move(x + 61, y + 30)
    wait_for_button(plakora, (x, y), art.tab(1010, pressed=False))
    plakora.move(x + 60, y + 30)
    wait_for_button(plakora, (x, y), art.tab(1010, pressed=True))
    plakora.release(x + 61, y + 30)
    # Let go outside: no set change, tab 1 still the chosen one.
    wait_for_screen(plakora, art.album_screen(), timeout=10)


# --- the tool buttons -------------------------------------------------------------

@pytest.mark.parametrize("command", [1003, 1008])
def test_a_momentary_tool_button_shows_pressed_while_held_and_released_when_let_go_outside(plakora, command):
    art = Art(plakora)
    start_album(plakora, art)
    tool = TOOLS[command - 1001]
    place = tool[1:3]
    plakora.press(*centre(*tool[1:5]))
    wait_for_button(plakora, place, art.tool(command, pressed=True))
    plakora.move(tool[1] + tool[3] + 20, tool[2] + tool[4] // 2)
    plakora.release(tool[1] + tool[3] + 20, tool[2] + tool[4] // 2)
    wait_for_button(plakora, place, art.tool(command, pressed=False))
    assert plakora.running()


# --- the cursor ---------------------------------------------------------------------

def test_every_button_shows_the_arrow_whatever_the_tool_and_the_page_shows_the_tool(plakora):
    art = Art(plakora)
    wait_for_screen(plakora, art.title_screen(), timeout=30)
    plakora.move(*centre(*START))
    arrow = wait_until(cursor_picture, 5, what="a cursor")

    plakora.key("Return")
    wait_for_screen(plakora, art.album_screen(), timeout=20)
    plakora.move(500, 400)
    assert cursor_picture() == arrow, "no tool yet: the arrow over the page too"

    # F arms the flip tool: its cursor over the page, the arrow on every
    # button and on the frame.
    plakora.key("f")
    plakora.move(510, 400)
    flip = cursor_picture()
    assert flip != arrow
    buttons = [t[1:5] for t in TOOLS] + [t[1:5] for t in TABS] + [(x, y, 60, 60) for x, y in PALETTE]
    for place in buttons:
        plakora.move(*centre(*place), delay=0.05)
        assert cursor_picture() == arrow, place
    plakora.move(45, 60, delay=0.05)  # the frame, between the buttons
    assert cursor_picture() == arrow
    plakora.move(500, 400)
    assert cursor_picture() == flip
