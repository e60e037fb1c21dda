"""What the end-to-end tests share: where every button and the page stand
on the screen, the screens and the page as they must look (composed here
from the data folder's pictures, as the program composes them), page and
options files written and read back, the dialogs' faces, the cursor and
pointer as the X server shows them, and the sounds heard on the test sound
server."""

import ctypes
import ctypes.util
import os
import struct
import time
from collections import namedtuple

from PIL import Image, ImageChops

import datafile
import sound
from plakora import DIST, SCREEN, bitmap_dialog, wait_for_dialog, wait_until, xdotool


# --- where things stand ----------------------------------------------------

TITLE_PICTURE = (282, 150)
START = (450, 538, 124, 50)
PAGE = (90, 90, 844, 588)
PAGE_LABEL = (414, 705, 196, 40)

IDM_QUIT, IDM_PRINT, IDM_CLEAR, IDM_FLIP, IDM_REMOVE, IDM_INFO, IDM_PREV_PAGE, IDM_NEXT_PAGE = range(1001, 1009)
FIRST_TAB = 1009

# Command, x, y, width, height, face file.
TOOLS = [
    (IDM_QUIT, 13, 20, 128, 50, "b0015"),
    (IDM_PRINT, 885, 15, 64, 60, "b0014"),
    (IDM_CLEAR, 416, 15, 64, 60, "b0001"),
    (IDM_FLIP, 481, 15, 64, 60, "b0003"),
    (IDM_REMOVE, 546, 15, 64, 60, "b0016"),
    (IDM_INFO, 951, 15, 64, 60, "b0012"),
    (IDM_PREV_PAGE, 350, 694, 64, 60, "b0018"),
    (IDM_NEXT_PAGE, 609, 694, 64, 60, "b0002"),
]
TAB_X = [150, 215, 280, 345, 619, 684, 749, 814]
TABS = [(FIRST_TAB + i, x, 9, 60, 65, f"b{4 + i:04d}") for i, x in enumerate(TAB_X)]


def tool_place(command):
    """The tool button's x, y, width and height."""
    return TOOLS[command - IDM_QUIT][1:5]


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
        _, _, _, width, height, name = TOOLS[command - IDM_QUIT]
        return self.two_cell(name, width, height, pressed)

    def tab(self, command, pressed):
        return self.two_cell(TABS[command - FIRST_TAB][5], 60, 65, pressed)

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
        return page_picture(self, number, [])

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
            screen.paste(self.tab(command, pressed=command == FIRST_TAB - 1 + set_number), (x, y))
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


PAGE_FILES = {0: "save2/buy_me.sav", 1: "save2/page01.sav", 2: "save2/page02.sav"}
PAGE_HEADER = struct.pack("<i8si", 8, b"PLAKORA2", 512)
KEY = (255, 0, 255)
CORNERS = [(0, 0), (836, 0), (0, 580), (836, 580)]
RESOURCES = DIST.parent / "generated" / "resources"

# A sticker as the page file keeps it; x and y are its top-left corner in
# page pixels.
Sticker = namedtuple("Sticker", "number x y flipped", defaults=(False,))


# --- files -------------------------------------------------------------------

def options_file(flip=0, remove=0, new_sticker=0, move=0):
    return struct.pack("<i8s5i", 8, b"STKROPTN", 512, flip, remove, new_sticker, move)


def page_file(stickers, layers=None, flipped_value=1):
    """Bottom sticker first. Without layers, the ones a save writes: 10 + k
    down to 11."""
    layers = layers or [10 + len(stickers) - i for i in range(len(stickers))]
    return PAGE_HEADER + b"".join(
        struct.pack("<5i", s.number, s.x, s.y, layer, flipped_value if s.flipped else 0)
        for s, layer in zip(stickers, layers))


def read_page(data):
    """The stickers of a page file written by the program, checked for what
    a save writes: the header, whole records, layers of 11 and more running
    down to the last record (a removal leaves a gap until the next sticker
    comes) and flips of 0 or 1."""
    assert data[:16] == PAGE_HEADER and (len(data) - 16) % 20 == 0, data[:16]
    records = [struct.unpack_from("<5i", data, 16 + 20 * i) for i in range((len(data) - 16) // 20)]
    layers = [layer for _, _, _, layer, _ in records]
    assert all(a > b for a, b in zip(layers, layers[1:])) and all(layer >= 11 for layer in layers), layers
    assert all(f in (0, 1) for *_, f in records), records
    return [Sticker(n, x, y, bool(f)) for n, x, y, _, f in records]


def prepare(copy, hints=(0, 0, 0, 0), pages=None):
    """An options file with these hint flags (flip, remove, new sticker,
    move) and page files with these stickers, before the copy starts."""
    copy.path("options2.dta").write_bytes(options_file(*hints))
    copy.path("save2").mkdir(exist_ok=True)
    for page, content in (pages or {}).items():
        data = content if isinstance(content, bytes) else page_file(content)
        copy.path(PAGE_FILES[page]).write_bytes(data)


def wait_for_file(copy, relative, expected, timeout=10):
    """A closing dialog is off the screen a moment before the program goes
    on: waits until the file holds these bytes."""
    path = copy.path(relative)
    wait_until(lambda: path.exists() and path.read_bytes() == expected, timeout, what=f"{relative} to be written")


def saved(copy, page):
    """The stickers the page's file holds; none when there is no file, as the
    program reads it (a page never changed is never written)."""
    path = copy.path(PAGE_FILES[page])
    return read_page(path.read_bytes()) if path.exists() else []


def wait_saved(copy, page, stickers, timeout=10):
    """Waits until the page's file holds exactly these stickers (the save
    soon after a change comes about two seconds after it, later on a busy
    machine); the file's last reading fails the test if it never does."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if saved(copy, page) == stickers:
                return
        except AssertionError:
            pass  # not yet a file the program wrote
        time.sleep(0.2)
    assert saved(copy, page) == stickers


# --- pictures ----------------------------------------------------------------

def sticker_name(number):
    return f"s{number // 28 + 1:02d}{number % 28 + 1:02d}"


def sticker_picture(art, number, flipped=False):
    picture = art.picture(sticker_name(number))
    return picture.transpose(Image.FLIP_LEFT_RIGHT) if flipped else picture


def sticker_size(art, number):
    return art.picture(sticker_name(number)).size


def keyed_mask(picture):
    return Image.frombytes("L", picture.size, bytes(0 if p == KEY else 255 for p in picture.getdata()))


def page_picture(art, page, stickers, corners_on_top=True):
    """The page as the program must show it: background, the stickers bottom
    to top, keyed and mirrored, and the corner pieces above them all. The
    page it prints has the corner pieces under the stickers instead."""
    picture = art.picture(f"p{page:04d}").copy()

    def paste_corners():
        corners = art.picture("m0002")
        for column, place in enumerate(CORNERS):
            piece = corners.crop((8 * column, 0, 8 * column + 8, 8))
            picture.paste(piece, place, keyed_mask(piece))

    if not corners_on_top:
        paste_corners()
    for s in stickers:
        image = sticker_picture(art, s.number, s.flipped)
        picture.paste(image, (s.x, s.y), keyed_mask(image))
    if corners_on_top:
        paste_corners()
    return picture


def wait_for_page(copy, art, page, stickers, name=None, timeout=10):
    """Waits until the page window shows exactly these stickers."""
    return wait_for_page_at(copy, art, page, stickers, (0, 0), name, timeout)


def wait_for_page_at(copy, art, page, stickers, origin, name=None, timeout=10):
    """wait_for_page for the album standing at origin (see at)."""
    return wait_for_screen(copy, page_picture(art, page, stickers), box_at(origin, box(*PAGE)), timeout=timeout,
                           name=name)


def page_shot(copy):
    return copy.screenshot().crop(box(*PAGE))


def label_region():
    """The page label's place, but for its last column, which the next-page
    button covers."""
    left, top, width, height = PAGE_LABEL
    return box(left, top, width - 1, height)


def label_look(art, page):
    left, top, right, bottom = label_region()
    return art.cell("b0017", 0, 40 * page, right - left, bottom - top)


def wait_for_label(copy, art, page):
    wait_for_screen(copy, label_look(art, page), label_region(), timeout=10)


def shown_label(copy, art):
    """The page whose label the album shows, or None."""
    shot = copy.screenshot().crop(label_region())
    return next((page for page in PAGE_FILES if same(shot, label_look(art, page))), None)


def opaque_point(art, sticker, avoid=()):
    """A page point where the sticker shows an opaque pixel that none of the
    stickers in avoid covers, nearest its middle; its hit test is strict on
    the left and top, so the point keeps off its first column and row."""
    image = sticker_picture(art, sticker.number, sticker.flipped)
    width, height = image.size
    pixels = image.load()
    others = [box(o.x, o.y, *sticker_size(art, o.number)) for o in avoid]
    candidates = sorted(((x, y) for x in range(1, width) for y in range(1, height)),
                        key=lambda p: abs(p[0] - width // 2) + abs(p[1] - height // 2))
    for x, y in candidates:
        px, py = sticker.x + x, sticker.y + y
        if pixels[x, y] != KEY and 0 <= px < 844 and 0 <= py < 588 and \
                not any(l <= px < r and t <= py < b for l, t, r, b in others):
            return px, py
    raise AssertionError(f"no free opaque point on {sticker}")


def centred(art, number, x, y, flipped=False):
    """The sticker as it lands when carried with its middle at page point x, y."""
    width, height = sticker_size(art, number)
    return Sticker(number, x - width // 2, y - height // 2, flipped)


def on_screen(x, y):
    """A page point in screen pixels."""
    return PAGE[0] + x, PAGE[1] + y


# Where the screen could not switch to the album's mode and is bigger, the
# album stands in its middle: origin is where its top-left corner stands,
# and the places above, all on the album's own screen, move with it.

def at(origin, point):
    """A point of the album's screen on the screen."""
    return origin[0] + point[0], origin[1] + point[1]


def box_at(origin, region):
    """A box (left, top, right, bottom) of the album's screen on the screen."""
    left, top, right, bottom = region
    return left + origin[0], top + origin[1], right + origin[0], bottom + origin[1]


# --- buttons -----------------------------------------------------------------

def palette(index):
    """The middle of palette button index (from 0)."""
    x, y = PALETTE[index]
    return x + 30, y + 30


def palette_sticker(set_number, index):
    """The sticker palette button index (from 0) holds while set set_number
    (from 1) is shown: its face b<set><index + 1> and its picture, as
    sticker_name names it, s<set><index + 1>."""
    return (set_number - 1) * 28 + index


def tool(command):
    return centre(*tool_place(command))


def tab(number):
    """The middle of set tab number (from 1)."""
    return centre(*TABS[number - 1][1:5])


def wait_for_tool_look(copy, art, command, pressed):
    place = tool_place(command)[:2]
    expected = art.tool(command, pressed)
    wait_for_screen(copy, expected, box(*place, *expected.size), timeout=10)


def shown_set(copy, art):
    """The set whose faces the palette shows (its first button in any of
    its looks), or None."""
    shot = copy.screenshot().crop(box(*PALETTE[0], 60, 60))
    return next((number for number in range(1, 9)
                 if any(same(shot, art.palette_face(number, 1, look)) for look in range(4))), None)


def wait_for_palette_look(copy, art, index, look, set_number=1):
    expected = art.palette_face(set_number, index + 1, look)
    wait_for_screen(copy, expected, box(*PALETTE[index], 60, 60), timeout=10)


def open_album(copy, art):
    """From the title screen to the album, once its top bar is painted."""
    open_album_at(copy, art, (0, 0))


def open_album_at(copy, art, origin):
    """open_album for the album standing at origin (see at)."""
    wait_for_screen(copy, art.title_screen(), box_at(origin, (0, 0, *SCREEN)), timeout=30)
    copy.key("Return")
    top = art.album_screen().crop((0, 0, 1024, 90))
    wait_for_screen(copy, top, box_at(origin, (0, 0, 1024, 90)), timeout=20)


def started(copy, **prepared):
    """The copy prepared (see prepare), started and on the album screen; the
    pictures of its data folder."""
    prepare(copy, **prepared)
    copy.start()
    art = Art(copy)
    open_album(copy, art)
    return art


# --- dialogs -----------------------------------------------------------------

def resource_picture(name):
    return Image.open(RESOURCES / f"{name}.bmp").convert("RGB")


def dialog_look(face, dialog):
    """A dialog's face with its button released on it where the button
    stands: with Wine's system font the half-pixel layout can leave the
    button a pixel off and narrower than its bitmap, which it then clips."""
    picture = resource_picture(face).copy()
    button = resource_picture("QuitButtonUp" if picture.size == (1024, 768) else "OKButtonUp")
    left, top, right, bottom = dialog["buttons"][1]
    picture.paste(button.crop((0, 0, right - left, bottom - top)),
                  (left - dialog["rect"][0], top - dialog["rect"][1]))
    return picture


def wait_for_face(copy, face, name=None):
    """Waits for the bitmap dialog showing this face; the dialog."""
    dialog = wait_for_dialog()
    wait_for_screen(copy, dialog_look(face, dialog), dialog["rect"], timeout=10, name=name)
    return dialog


def button_middle(dialog):
    left, top, right, bottom = dialog["buttons"][1]
    return (left + right) // 2, (top + bottom) // 2


def close_face(copy, face, how="click", name=None):
    """Waits for the dialog with this face and closes it with a click on its
    button or with a key; returns once the face has left the screen, with no
    dialog left or the next one (the move hint after the new sticker's, the
    ending screen after a close from outside) already up in its place."""
    dialog = wait_for_face(copy, face, name)
    if how == "click":
        copy.click(*button_middle(dialog))
    else:
        copy.key(how)
    left, top, right, bottom = dialog["rect"]
    upper = (left, top, right, top + (bottom - top) // 2)
    look = dialog_look(face, dialog).crop((0, 0, right - left, (bottom - top) // 2))

    def face_gone():
        return not same(copy.screenshot().crop(upper), look)

    wait_until(lambda: bitmap_dialog() is None or face_gone(), 30, step=0.2, what="the dialog to close")
    if copy.running():
        wait_until(face_gone, 10, step=0.2, what="the dialog's face to go")
    return dialog


def no_dialog_comes(seconds=2.5):
    """A dialog takes about two seconds to show under Wine: none in that time."""
    time.sleep(seconds)
    return bitmap_dialog() is None


def stick(copy, art, index, x, y):
    """Takes palette sticker index and sticks it with its middle at page
    point x, y; the sticker as it lands."""
    copy.click(*palette(index))
    copy.move(*on_screen(x, y))
    copy.click(*on_screen(x, y))
    return centred(art, index, x, y)


def stick_first_sticker(copy, art, index, x, y):
    """In an album that has shown no hint yet, the sticker of the first set's
    palette button index taken and stuck with its middle at page point x, y, and the two
    hints it brings closed; the sticker, once the page shows it."""
    copy.click(*palette(index))
    close_face(copy, "NewStkrDialogBkg")
    copy.move(*on_screen(x, y))
    copy.click(*on_screen(x, y))
    close_face(copy, "MoveStkrDialogBkg")
    stuck = centred(art, index, x, y)
    wait_for_page(copy, art, 1, [stuck])
    return stuck


# --- the cursor and the pointer -------------------------------------------------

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


def cursor_hidden():
    return not any(pixel >> 24 for pixel in cursor_picture()[4])


def pointer():
    out = xdotool("getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def pointer_free(copy):
    """The pointer goes where it is sent, outside the page too."""
    for place in [(45, 60), (1000, 740), on_screen(400, 300)]:
        copy.move(*place)
        if pointer() != place:
            return False
    return True


def settled_page(copy):
    """The page once two screenshots a moment apart agree: a dialog just
    closed leaves its place to be painted again."""
    last = {"shot": page_shot(copy)}

    def steady():
        time.sleep(0.3)
        shot = page_shot(copy)
        agreed = same(shot, last["shot"])
        last["shot"] = shot
        return agreed

    wait_until(steady, 10, step=0, what="the page to settle")
    return last["shot"]


def assert_at_rest(copy, place=(400, 300)):
    """Nothing is carried: the cursor shows over the page, the pointer is not
    held, and no sticker follows the mouse."""
    copy.move(*on_screen(*place))
    assert not cursor_hidden(), "the cursor is hidden with nothing carried"
    before = settled_page(copy)
    assert pointer_free(copy), "the pointer is still held on the page"
    copy.move(*on_screen(place[0] + 150, place[1] + 100))
    time.sleep(0.3)
    assert same(page_shot(copy), before), "a sticker follows the mouse"


# --- sounds ------------------------------------------------------------------

# How long each sound's loud stretch lasts as recorded from the test sink, in
# seconds. A recording moves them by up to 0.04 s, so peel, flip and remove
# (0.13, 0.15 and 0.13 s as files) and stick and select (0.04 s each) share
# a band; clear (0.42 s) has its own.
SOUND_BANDS = {"clear": (0.32, 0.5), "flip": (0.08, 0.2), "peel": (0.08, 0.2), "remove": (0.08, 0.2),
               "stick": (0.015, 0.075), "select": (0.015, 0.075), "cant": (0.22, 0.31)}
# Shorter than any of them: not a sound of the album's.
SHORTEST_SOUND = 0.005


class SteadyRecording(sound.Recording):
    """A recording that covers the whole block it is made for. The test
    sink's monitor sends its first samples most of a second after the
    recorder starts and keeps up to two seconds back at any time, so the
    recording waits for the first samples before the block runs and for
    every second of the block before it stops."""

    def start(self):
        super().start()
        wait_until(lambda: self._bytes() > 0, 10, step=0.05, what="the first recorded samples")
        self._began = time.monotonic()
        return self

    def stop(self):
        wanted = time.monotonic() - self._began + 0.3
        try:
            wait_until(lambda: self._bytes() >= 2 * sound.RATE * wanted, 10, step=0.05,
                       what="the recording to catch up")
        finally:
            return super().stop()

    def _bytes(self):
        return os.fstat(self._file.fileno()).st_size


class Ears:
    """Listens while a block runs; does nothing without a sound server."""

    def __init__(self):
        self.available = sound.available()
        self.recording = None

    def __enter__(self):
        if self.available:
            self.recording = SteadyRecording().start()
        return self

    def __exit__(self, *exc):
        if self.recording is not None:
            self.recording.stop()

    def lengths(self):
        # A stretch of a millisecond or two is a click of the recording's
        # way through Wine and the sound server, seen now and then after a
        # sound has ended; the shortest of ours lasts 15 ms.
        return [round(length, 3) for _, length in self.recording.sounds() if length >= SHORTEST_SOUND]

    def check(self, *names):
        """The sounds heard, in order, are these."""
        if not self.available:
            return
        heard = self.lengths()
        bands = [SOUND_BANDS[n] for n in names]
        assert len(heard) == len(bands) and all(low <= h <= high for h, (low, high) in zip(heard, bands)), \
            f"heard {heard}, expected {list(zip(names, bands))}"


def warm_up(copy):
    """The first sound of a run may be lost: a click on the current set's tab
    plays the select sound and changes nothing else."""
    copy.click(*tab(1))
    time.sleep(0.3)
