"""The title screen and the album screen round the page, with their buttons:
what they show, checked pixel by pixel against the pictures in the data
folder, and how the buttons answer the mouse and the keys."""

import ctypes
import ctypes.util

import pytest
from PIL import Image, ImageChops

import datafile
from plakora import SCREEN, wait_until, xdotool

# --- where things stand ----------------------------------------------------

TITLE_PICTURE = (282, 150)
START = (450, 538, 124, 50)
PAGE = (90, 90, 844, 588)
PAGE_LABEL = (414, 705, 196, 40)

# Command, x, y, width, height, face file.
TOOLS = [
    (1001, 13, 20, 128, 50, "b0015"),
    (1002, 885, 15, 64, 60, "b0014"),
    (1003, 416, 15, 64, 60, "b0001"),
    (1004, 481, 15, 64, 60, "b0003"),
    (1005, 546, 15, 64, 60, "b0016"),
    (1006, 951, 15, 64, 60, "b0012"),
    (1007, 350, 694, 64, 60, "b0018"),
    (1008, 609, 694, 64, 60, "b0002"),
]
TAB_X = [150, 215, 280, 345, 619, 684, 749, 814]
TABS = [(1009 + i, x, 9, 60, 65, f"b{4 + i:04d}") for i, x in enumerate(TAB_X)]


def palette_places():
    """The 28 palette buttons round the page, in command order."""
    places = [(15, 109 + 65 * k) for k in range(9)]
    places += [(15 + 65 * k, 694) for k in range(5)]
    places += [(689 + 65 * k, 694) for k in range(5)]
    places += [(949, 629 - 65 * k) for k in range(9)]
    return places


PALETTE = palette_places()
RELEASED, HOVER, PRESSED, CHOSEN = range(4)


def box(x, y, width, height):
    return (x, y, x + width, y + height)


def centre(x, y, width, height):
    return (x + width // 2, y + height // 2)


# --- what things should look like --------------------------------------------

class Art:
    """The pictures of one copy's data folder."""

    def __init__(self, copy):
        self.folder = copy.path("data2")
        self.cache = {}

    def picture(self, name):
        if name not in self.cache:
            self.cache[name] = datafile.read(self.folder / f"{name}.dat")
        return self.cache[name]

    def cell(self, name, x, y, width, height):
        return self.picture(name).crop(box(x, y, width, height))

    def two_cell(self, name, width, height, pressed):
        """Released above pressed."""
        return self.cell(name, 0, height if pressed else 0, width, height)

    def palette_face(self, set_number, index, look):
        """Set and index from 1; four looks side by side."""
        return self.cell(f"b{set_number:02d}{index:02d}", 60 * look, 0, 60, 60)

    def start_button(self, pressed):
        return self.two_cell("b0013", 124, 50, pressed)

    def tool(self, command, pressed=False):
        _, _, _, width, height, name = TOOLS[command - 1001]
        return self.two_cell(name, width, height, pressed)

    def tab(self, command, pressed):
        return self.two_cell(TABS[command - 1009][5], 60, 65, pressed)

    def title_screen(self):
        screen = Image.new("RGB", SCREEN)
        tile = self.cell("m0001", 0, 0, 8, 8)
        for y in range(0, SCREEN[1], 8):
            for x in range(0, SCREEN[0], 8):
                screen.paste(tile, (x, y))
        screen.paste(self.picture("m0005"), TITLE_PICTURE)
        screen.paste(self.start_button(False), START[:2])
        return screen

    def page(self, number):
        """The page's background with its four corner pieces, keyed by
        magenta."""
        page = self.picture(f"p{number:04d}").copy()
        corners = self.picture("m0002")
        for column, place in enumerate([(0, 0), (836, 0), (0, 580), (836, 580)]):
            piece = corners.crop((8 * column, 0, 8 * column + 8, 8))
            mask = Image.frombytes("L", piece.size, bytes(
                0 if pixel == (255, 0, 255) else 255 for pixel in piece.getdata()))
            page.paste(piece, place, mask)
        return page

    def album_screen(self, set_number=1, page=1):
        screen = Image.new("RGB", SCREEN)
        screen.paste(self.cell("m0006", 0, 0, 1024, 90), (0, 0))
        screen.paste(self.cell("m0006", 0, 90, 1024, 90), (0, 678))
        screen.paste(self.cell("m0003", 0, 0, 90, 588), (0, 90))
        screen.paste(self.cell("m0003", 90, 0, 90, 588), (934, 90))
        screen.paste(self.cell("b0017", 0, 40 * page, 196, 40), PAGE_LABEL[:2])
        for command, x, y, *_ in TOOLS:
            screen.paste(self.tool(command), (x, y))
        for command, x, y, *_ in TABS:
            screen.paste(self.tab(command, pressed=command == 1008 + set_number), (x, y))
        for index, place in enumerate(PALETTE, start=1):
            screen.paste(self.palette_face(set_number, index, RELEASED), place)
        screen.paste(self.page(page), PAGE[:2])
        return screen


def same(image, expected):
    return ImageChops.difference(image, expected).getbbox() is None


def wait_for_screen(copy, expected, region=None, timeout=15, name=None):
    """Polls screenshots until the region (the whole screen when none) shows
    the expected picture; the last screenshot is kept for a look."""
    region = region or (0, 0, *SCREEN)
    last = {}

    def shows():
        shot = copy.screenshot()
        last["shot"] = shot
        return same(shot.crop(region), expected)

    try:
        wait_until(shows, timeout, step=0.2, what=f"the picture at {region}")
    except TimeoutError as error:
        difference = ImageChops.difference(last["shot"].crop(region), expected).getbbox()
        raise AssertionError(f"{error}; it differs within {difference} of the region") from None
    finally:
        if name and "shot" in last:
            last["shot"].save(copy.path(name))
    return last["shot"]


def wait_for_button(copy, place, expected, timeout=10):
    wait_for_screen(copy, expected, box(*place[:2], *expected.size), timeout)


def start_album(copy, art, how="Return"):
    wait_for_screen(copy, art.title_screen(), timeout=30)
    if how == "click":
        copy.click(*centre(*START))
    else:
        copy.key(how)
    return wait_for_screen(copy, art.album_screen(), timeout=20)


# --- the cursor as the X server shows it ---------------------------------------

class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong))]


def cursor_picture():
    """The current cursor's size, hot spot and pixels."""
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xfixes = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
    display = xlib.XOpenDisplay(None)
    assert display, "no X display"
    try:
        image = xfixes.XFixesGetCursorImage(display)
        assert image, "the X server gave no cursor image"
        found = image.contents
        pixels = tuple(found.pixels[i] & 0xFFFFFFFF for i in range(found.width * found.height))
        picture = (found.width, found.height, found.xhot, found.yhot, pixels)
        xlib.XFree(image)
        return picture
    finally:
        xlib.XCloseDisplay(display)


@pytest.fixture(autouse=True)
def no_button_left_held():
    """A test that fails while it holds the mouse button lets it go, so the
    next one starts with it up."""
    yield
    xdotool("mouseup", 1, check=False)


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
