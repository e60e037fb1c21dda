"""Times what a child waits for: from an input, sent through the X server as
a real keyboard and mouse send it (XTest), to the changed pixels on the X
screen, read back from the X server itself (XGetImage of the changed
area, again and again), for

  page_key     Page Down or Page Up to the new page, less the key's 125 ms
               look
  arrow_click  a click (press and release) on a page arrow to the new page
  ctrl_z       Ctrl+Z to the sticker's undone move or stick on the page
  stick_click  a carried sticker's click on the page (the move there and
               the press sent together) to the sticker shown there
  drag_step    one step of the mouse while it drags a sticker to the
               sticker in its new place

with 99 stickers on page 1 (one short of a full page, so it takes one more)
and 100 on page 2. The anchor, in the same run, is
the latency anchor (tests/bench/LatencyAnchor.cpp): a trivial window that
answers the same input by copying the same area from a page-sized DIB
section of the album's form to the screen (for the key after a 125 ms
timer, as the album's look). A change counts as seen once every watched
part of its area differs from what it showed before the input.

Each round starts both programs afresh, once free and once on one core
shared with a CPU hog of equal priority (figures named `_shared_core`, see
shared_core.py), in an order that alternates from round to round. Prints,
per input, `<input>_to_screen_ms_median`, `<input>_to_screen_ms_p99` and
`<input>_to_screen_vs_trivial` (the medians' ratio), the same with
`_shared_core` after them, and the anchor's own figures as
`trivial_<input>_...`. The anchor runs a second time with its sections in
32 bits a pixel, the X screen's own form (`trivial32_<input>_...`): what
the album's 24-bit page costs on its way to the screen. Called by tools/bench-latency, which sets up the
display and Wine.
"""

import ctypes
import math
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import shared_core  # noqa: E402
import start_up_benchmark as bench  # noqa: E402
from start_up_benchmark import album, datafile  # noqa: E402

KEY_LOOK_MS = 125
TIMEOUT_S = 5.0
QUIET_S = 0.15
INPUTS = ("page_key", "arrow_click", "ctrl_z", "stick_click", "drag_step")
# Across and down the whole page: a new page counts as shown once both have
# changed. (x, y, width, height) on the screen.
PAGE_STRIPS = [(album.PAGE[0], album.PAGE[1] + 290, album.PAGE[2], 2),
               (album.PAGE[0] + 420, album.PAGE[1], 2, album.PAGE[3])]
PAGE_RECT = (album.PAGE[0], album.PAGE[1], album.PAGE[0] + album.PAGE[2], album.PAGE[1] + album.PAGE[3])
# Where the sticker is stuck, in page pixels, and the drag's steps from there.
STICK_AT = (420, 300)
DRAG_STEP = 10
DRAG_STEPS = 3
PARK = (500, 740)
# Page 1 with one sticker fewer than the hundred, so that it takes one more.
PAGES = ((1, 0, 99), (2, 100))


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XScreen:
    """Input sent and the screen read through one connection to the X
    server: a read that follows an input is answered after it."""

    Z_PIXMAP = 2

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        x11 = self.x11
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        for name in ("XTestFakeKeyEvent", "XTestFakeButtonEvent"):
            getattr(self.xtest, name).argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_ulong]
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise OSError("no connection to the display")
        self.root = x11.XDefaultRootWindow(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)

    def grab(self, x, y, width, height):
        image = self.x11.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, self.Z_PIXMAP)
        if not image:
            raise OSError("the screen could not be read")
        try:
            return ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        finally:
            self.x11.XDestroyImage(image)

    def grab_all(self, parts):
        return [self.grab(*part) for part in parts]

    # Input: queued by these, sent by send().
    def key(self, name, down):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtest.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)

    def keys(self, *names):
        """A chord: each pressed in turn, released the other way round."""
        for name in names:
            self.key(name, True)
        for name in reversed(names):
            self.key(name, False)

    def move(self, x, y):
        self.xtest.XTestFakeMotionEvent(self.display, -1, x, y, 0)

    def button(self, down):
        self.xtest.XTestFakeButtonEvent(self.display, 1, 1 if down else 0, 0)

    def send(self):
        self.x11.XFlush(self.display)


def settle(screen, parts):
    """Waits until the parts have not changed for a while; what they show
    then."""
    last = screen.grab_all(parts)
    since = time.perf_counter()
    deadline = since + TIMEOUT_S
    while time.perf_counter() - since < QUIET_S and time.perf_counter() < deadline:
        time.sleep(0.002)
        now = screen.grab_all(parts)
        if now != last:
            last, since = now, time.perf_counter()
    return last


def to_screen(screen, parts, queue, arm):
    """Milliseconds from the input queue() makes, sent, to every part
    changed on the screen; arm() comes once the screen is at rest, so the
    anchor has taken every input before."""
    before = settle(screen, parts)
    arm()
    queue()
    sent = time.perf_counter()
    screen.send()
    while True:
        now = screen.grab_all(parts)
        seen = time.perf_counter()
        if all(a != b for a, b in zip(now, before)):
            return 1000 * (seen - sent)
        if seen - sent > TIMEOUT_S:
            raise TimeoutError("the input's change did not show on the screen")


def clipped(rect, within=PAGE_RECT):
    left, top, right, bottom = rect
    return max(left, within[0]), max(top, within[1]), min(right, within[2]), min(bottom, within[3])


def union(a, b):
    return min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3])


def part(rect):
    """A rectangle (left, top, right, bottom) as a part to watch."""
    return rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]


class Sticker:
    """The sticker of set 1 this benchmark sticks: the first whose middle is
    opaque, so a press there peels it without moving it."""

    def __init__(self, dist):
        for index in range(28):
            picture = datafile.read(dist / "data2" / f"{album.sticker_name(index)}.dat")
            width, height = picture.size
            if picture.getpixel((width // 2, height // 2)) != album.KEY:
                self.index, self.width, self.height = index, width, height
                return
        raise RuntimeError("no sticker of set 1 has an opaque middle")

    def rect(self, x, y):
        """On the screen, held with its middle at page point x, y."""
        left, top = album.PAGE[0] + x - self.width // 2, album.PAGE[1] + y - self.height // 2
        return clipped((left, top, left + self.width, top + self.height))


def inputs(screen, sticker, arm, add):
    """One pass over every input, on page 1 with the mouse parked; arm tells
    the anchor what the next input changes, add takes each figure."""
    page = [PAGE_RECT, PAGE_STRIPS]

    # A sticker taken from the palette, then stuck by a click on the page.
    screen.move(*album.palette(sticker.index))
    screen.button(True)
    screen.button(False)
    screen.send()
    x, y = album.on_screen(*STICK_AT)
    stuck = sticker.rect(*STICK_AT)

    def stick():
        screen.move(x, y)
        screen.button(True)
        screen.button(False)

    add("stick_click", to_screen(screen, [part(stuck)], stick, lambda: arm("down", stuck)))

    # Peeled where it was stuck and dragged a few steps.
    screen.move(x, y)
    screen.button(True)
    screen.send()
    at = STICK_AT
    for _ in range(DRAG_STEPS):
        after = (at[0] + DRAG_STEP, at[1])
        changed = union(sticker.rect(*at), sticker.rect(*after))
        add("drag_step", to_screen(screen, [part(changed)], lambda a=after: screen.move(*album.on_screen(*a)),
                                   lambda c=changed: arm("move", c)))
        at = after
    screen.button(False)
    screen.send()

    # The drag undone, then the stick.
    for changed in (union(stuck, sticker.rect(*at)), stuck):
        add("ctrl_z", to_screen(screen, [part(changed)], lambda: screen.keys("Control_L", "z"),
                                lambda c=changed: arm("key", c)))

    screen.move(*PARK)
    screen.send()
    for key in ("Next", "Prior"):
        add("page_key", to_screen(screen, page[1], lambda k=key: screen.keys(k), lambda: arm("look", page[0]))
            - KEY_LOOK_MS)

    for arrow in (bench.NEXT_ARROW, bench.PREVIOUS_ARROW):
        screen.move(*arrow)
        screen.send()

        def click():
            screen.button(True)
            screen.button(False)

        add("arrow_click", to_screen(screen, page[1], click, lambda: arm("up", page[0])))
    screen.move(*PARK)
    screen.send()


def focus(title):
    window = bench.windows(title)[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)


class Anchor:
    """The latency anchor, armed through its standard input."""

    def __init__(self, program, bits, prefix=()):
        self.process = subprocess.Popen([*prefix, bench.WINE_RUN, program, str(bits)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1,
                                        start_new_session=True)

    def wait_shown(self, screen):
        deadline = time.perf_counter() + bench.TIMEOUT
        while not bench.windows("Latency Anchor"):
            if time.perf_counter() > deadline:
                raise TimeoutError("the latency anchor did not show")
            time.sleep(0.05)
        focus("Latency Anchor")
        settle(screen, PAGE_STRIPS)

    def arm(self, trigger, rect):
        self.process.stdin.write(f"{trigger} {' '.join(map(str, rect))}\n")
        self.process.stdin.flush()
        if self.process.stdout.readline().strip() != "armed":
            raise RuntimeError("the latency anchor did not answer")

    def end(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        bench.end(self.process)


def anchor_round(program, screen, sticker, passes, add, limit=None, bits=24):
    anchor = Anchor(program, bits, limit.prefix if limit else ())
    try:
        anchor.wait_shown(screen)
        for _ in range(passes):
            inputs(screen, sticker, anchor.arm, add)
    finally:
        anchor.end()


def album_round(build, screen, sticker, passes, add, limit=None):
    process = bench.start_with_hundred_stickers(build.folder, build.title_target, build.album_targets, PAGES,
                                                limit=limit)
    try:
        for _ in range(passes):
            inputs(screen, sticker, lambda trigger, rect: None, add)
    finally:
        bench.end(process)


def p99(values):
    """The nearest-rank 99th percentile: with fewer than 100 values, the
    largest."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(0.99 * len(ordered)) - 1)]


def main():
    anchor_program, runs, passes, dist = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), Path(sys.argv[4])
    figures = {}

    def adder(name_of):
        return lambda name, value: figures.setdefault(name_of(name), []).append(value)

    screen = XScreen()
    core = shared_core.SharedCore()
    try:
        with tempfile.TemporaryDirectory(prefix="plakora-bench-") as temp:
            build = bench.Build("", dist, temp)
            sticker = Sticker(dist)
            # The first start warms Wine and the file cache; it is not counted.
            bench.run_plakora(build.folder, build.title_target, build.album_targets)
            for run in range(runs):
                programs = [
                    lambda add, limit=None: anchor_round(anchor_program, screen, sticker, passes, add, limit),
                    lambda add, limit=None: album_round(build, screen, sticker, passes, add, limit),
                    lambda add, limit=None: anchor_round(anchor_program, screen, sticker, passes, add, limit, 32),
                ]
                names = ["trivial_{}", "{}", "trivial32_{}"]
                order = [0, 1, 2] if run % 2 == 0 else [2, 1, 0]
                for which in order:
                    programs[which](adder(lambda n, w=which: names[w].format(n)))
                for which in order:
                    core.begin()
                    try:
                        programs[which](adder(lambda n, w=which: names[w].format(n) + "_shared_core"),
                                        core)
                    finally:
                        core.end()
    finally:
        screen.close()
    print(f"runs: {runs}")
    print(f"inputs_per_kind_per_run: {len(figures['page_key']) // runs}")
    print(f"shared_core: {core.how}")
    for suffix in ("", "_shared_core"):
        for name in INPUTS:
            values, trivial = figures[name + suffix], figures[f"trivial_{name}{suffix}"]
            print(f"{name}_to_screen_ms_median{suffix}: {statistics.median(values):.2f}")
            print(f"{name}_to_screen_ms_p99{suffix}: {p99(values):.2f}")
            print(f"{name}_to_screen_vs_trivial{suffix}: {statistics.median(values) / statistics.median(trivial):.2f}")
            print(f"trivial_{name}_to_screen_ms_median{suffix}: {statistics.median(trivial):.2f}")
            print(f"trivial_{name}_to_screen_ms_p99{suffix}: {p99(trivial):.2f}")
            print(f"trivial32_{name}_to_screen_ms_median{suffix}: "
                  f"{statistics.median(figures[f'trivial32_{name}{suffix}']):.2f}")


if __name__ == "__main__":
    main()
