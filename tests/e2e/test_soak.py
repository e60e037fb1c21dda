"""A bounded soak: a long run of random clicks, drags, right clicks, moves,
keys, undos and redos on the album, as a child at play would make them,
checked after every chunk: the program is alive, active and not minimised,
the cursor is shown and free, a page turn turns the page, every page file
is whole with at most 100 stickers, its GDI objects do not grow and its
memory grows by no more than the sticker pictures it keeps. The quit and
print keys are answered as a child would (the ending screen closed and the
program started again, the print dialog cancelled).

The suite runs the short form; PLAKORA_SOAK_ACTIONS asks for more
(tools/soak sets it)."""

import os
import random
import re
import time

import pytest

from album import KEY, PAGE_FILES, Art, cursor_hidden, on_screen, palette, palette_sticker, pointer_free, prepare
from album import read_page, shown_label, shown_set, sticker_picture, tab, tool, wait_for_label
from album import open_album as open_album_of
from plakora import bitmap_dialog, probe, probe_state, wait_until, xdotool
from printing import press_print_dialog

ACTIONS = int(os.environ.get("PLAKORA_SOAK_ACTIONS", "1500"))
CHUNK = 150
SEED = int(os.environ.get("PLAKORA_SOAK_SEED", "11"))
GDI_GROWTH = 24
TOOLS_PLAIN = [1003, 1004, 1005, 1007, 1008]  # clear, flip, remove and the two page arrows
NEXT_PAGE = {1: 2, 2: 0, 0: 1}

# Memory: a later chunk's working set may exceed the first chunk's (the
# warm-up has read what the program reads only at its first use) by a
# noise allowance, plus what the program keeps on purpose since then: the
# undo and redo of the three pages (50 steps of up to 100 records of 20
# bytes each) and each sticker picture first shown, once as read and once
# mirrored, which a flip may ask for at any time. Over runs of this test
# the first chunk's figure differed by up to 1.3 MB from one process to
# the next, and no later chunk grew by more than what is kept.
NOISE_KB = 2048
HISTORY_BYTES = 3 * 50 * (100 * 20 + 32)
# What one form of a picture costs besides its pixels: each row's first run,
# where its further runs are and where its pixels are kept (20 bytes), each
# further run (8 bytes, the vector cut to its size), and about seven heap
# blocks of objects (keyed image, map entry, vectors, the sprite's header),
# each with its heap header and rounding.
ROW_BYTES = 20
RUN_BYTES = 8
OBJECT_BYTES = 7 * (64 + 32)


def report(line):
    """Each chunk's figures; the long form also writes them to the file
    PLAKORA_SOAK_REPORT names, as pytest keeps a passing test's output."""
    print(line)
    path = os.environ.get("PLAKORA_SOAK_REPORT")
    if path:
        with open(path, "a") as out:
            out.write(line + "\n")


def resources():
    """{'gdi': N, 'user': N, 'memory': KB} of the program."""
    return {k: int(v) for k, v in re.findall(r"(\w+)=(\d+)", probe("resources"))}


def page_point(rng):
    return on_screen(rng.randrange(0, 844), rng.randrange(0, 588))


def picture_form_bytes(picture):
    """What the program keeps for one form of a sticker picture: the runs of
    each row that differ from the key, each row's 24-bit pixels from its
    first run's start to its last run's end (a mirrored form keeps as many),
    and the objects round them."""
    width, height = picture.size
    pixels = list(picture.getdata())
    further = kept = 0
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        opaque = [x for x, p in enumerate(row) if p != KEY]
        if not opaque:
            continue
        runs = sum(1 for x in opaque if x == 0 or row[x - 1] == KEY)
        further += runs - 1
        kept += 3 * (opaque[-1] + 1 - opaque[0])
    return kept + ROW_BYTES * height + RUN_BYTES * further + OBJECT_BYTES


class PictureMemory:
    """Which stickers the running process has shown, and what it may keep
    for the pictures first shown since the figures a later chunk is
    compared with."""

    def __init__(self, art):
        self.art = art
        self.form_bytes = {}
        self.shown = self.mirrored = self.before = self.mirrored_before = set()

    def new_process(self, pages):
        """The warm-up turns to every page, which reads each sticker on it
        and mirrors each one flipped there."""
        stickers = [s for page in pages.values() for s in page]
        self.shown = {s.number for s in stickers}
        self.mirrored = {s.number for s in stickers if s.flipped}

    def take(self, number):
        self.shown.add(number)

    def mark(self):
        """The figures to compare with are taken now."""
        self.before = set(self.shown)
        self.mirrored_before = set(self.mirrored)

    def new(self):
        return self.shown - self.before

    def form(self, number):
        if number not in self.form_bytes:
            self.form_bytes[number] = picture_form_bytes(sticker_picture(self.art, number))
        return self.form_bytes[number]

    def allowed_bytes(self):
        """Both forms of each sticker first shown since the mark; the
        mirrored form of each shown before it, unless it was mirrored then
        for certain: a flip may ask for it at any time."""
        return sum(2 * self.form(n) for n in self.new()) + \
            sum(self.form(n) for n in self.before - self.mirrored_before)


class Child:
    """Random play on one copy of the program."""

    def __init__(self, copy, art, rng):
        self.copy = copy
        self.art = art
        self.rng = rng
        self.restarts = 0
        self.pictures = PictureMemory(art)
        self.set = 1

    def send(self, *args):
        xdotool(*args)
        time.sleep(0.03)

    def act(self):
        rng = self.rng
        roll = rng.random()
        if roll < 0.22:
            self.send("mousemove", *page_point(rng), "click", 1)
        elif roll < 0.34:
            start, end = page_point(rng), page_point(rng)
            self.send("mousemove", *start, "mousedown", 1)
            middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
            self.send("mousemove", *middle)
            self.send("mousemove", *end, "mouseup", 1)
        elif roll < 0.42:
            self.send("mousemove", *page_point(rng), "click", 3)
        elif roll < 0.55:
            self.send("mousemove", *palette(self.take()), "click", 1)
            self.send("mousemove", *page_point(rng))
        elif roll < 0.61:
            # Straight from the palette onto the page, the button held.
            self.send("mousemove", *palette(self.take()), "mousedown", 1)
            self.send("mousemove", *page_point(rng))
            self.send("mousemove", *page_point(rng), "mouseup", 1)
        elif roll < 0.66:
            self.choose_set(rng.randrange(1, 9))
        elif roll < 0.73:
            self.send("mousemove", *tool(rng.choice(TOOLS_PLAIN)), "click", 1)
        elif roll < 0.83:
            self.copy.focus()
            self.send("key", rng.choice(["Next", "Prior", "Up", "Down", "f", "r", "x", "c"]))
        elif roll < 0.88:
            self.copy.focus()
            self.send("key", rng.choice(["ctrl+z", "ctrl+z", "ctrl+y", "ctrl+shift+z"]))
        elif roll < 0.995:
            self.send("mousemove", rng.randrange(0, 1024), rng.randrange(0, 768))
        else:
            self.dialog_key(rng.choice(["i", "p", "q"]))

    def take(self):
        """A palette button whose sticker the child takes, shown from now."""
        index = self.rng.randrange(28)
        self.pictures.take(palette_sticker(self.set, index))
        return index

    def choose_set(self, number):
        """Clicks the set's tab; the set the palette then shows, which stays
        the one before when a dialog (the no-more box) holds the click."""
        self.send("mousemove", *tab(number), "click", 1)
        try:
            self.set = wait_until(lambda: shown_set(self.copy, self.art) == number and number, 1, step=0.1)
        except TimeoutError:
            self.set = shown_set(self.copy, self.art) or self.set

    def open_album(self):
        """Opens the album and reads what the program reads only when it is
        first used: every set's buttons, each page, the information screen
        and the print dialog with its libraries. Growth after this is what
        the play itself adds."""
        self.pictures.new_process(stickers_on_pages(self.copy))
        open_album_of(self.copy, self.art)
        for number in range(1, 9):
            self.send("mousemove", *tab(number), "click", 1)
        self.choose_set(1)
        self.copy.focus()
        for key in ("Next", "Next", "Prior", "Prior"):
            self.send("key", key)
            time.sleep(0.4)
        self.dialog_key("i")
        self.dialog_key("p")

    def dialog_key(self, key):
        # Anything carried is stuck first, so the key reaches the album.
        self.send("mousemove", *page_point(self.rng), "click", 1)
        self.copy.focus()
        self.send("key", key)
        if key == "p":
            press_print_dialog("cancel")
        elif key == "i":
            self.copy.close_dialog()
        else:
            self.copy.close_dialog()
            assert self.copy.wait_exit(30) == 0
            stickers_on_pages(self.copy)
            self.copy.start()
            self.open_album()
            self.restarts += 1
            return True
        return False

    def settle(self):
        """Ends whatever the last actions left going: a held button, a
        carried sticker, an armed tool, a dialog (the no-more box)."""
        xdotool("mouseup", 1, check=False)
        xdotool("mouseup", 3, check=False)
        time.sleep(0.3)
        if bitmap_dialog() is not None:
            self.copy.close_dialog()
        self.send("mousemove", *on_screen(420, 300), "click", 1)
        # A click on the frame (left of the palette) ends an armed tool.
        self.send("mousemove", 4, 400, "click", 1)
        time.sleep(0.5)
        if bitmap_dialog() is not None:
            self.copy.close_dialog()


def stickers_on_pages(copy):
    """Each page file's stickers, checked whole with at most 100."""
    pages = {}
    for page, relative in PAGE_FILES.items():
        path = copy.path(relative)
        if path.exists():
            pages[page] = read_page(path.read_bytes())
            assert len(pages[page]) <= 100, (page, len(pages[page]))
    return pages


def turns_the_page(copy, art):
    """The Next key shows the next page's label."""
    shown = {}

    def label():
        shown["page"] = shown_label(copy, art)
        return shown["page"] is not None

    wait_until(label, 10, what="a page label")
    copy.focus()
    xdotool("key", "Next")
    wait_for_label(copy, art, NEXT_PAGE[shown["page"]])


def test_random_play_keeps_the_album_alive_the_cursor_free_the_pages_whole_and_the_resources_flat(make_plakora):
    copy = make_plakora()
    prepare(copy)
    copy.start()
    art = Art(copy)
    child = Child(copy, art, random.Random(SEED))
    child.open_album()

    first = None
    done = 0
    started = time.monotonic()
    while done < ACTIONS:
        restarted_at = child.restarts
        chunk = min(CHUNK, ACTIONS - done)
        for _ in range(chunk):
            child.act()
        done += chunk
        child.settle()

        assert copy.running(), f"the program ended after {done} actions"
        state = probe_state()
        assert state.get("foreground") == 1 and state.get("iconic") == 0, \
            f"the album is not active or is minimised after {done} actions: {state}"
        copy.move(*on_screen(420, 300))
        assert not cursor_hidden(), f"the cursor is hidden after {done} actions"
        assert pointer_free(copy), f"the pointer is held after {done} actions"
        # Turning the page saves the one shown.
        turns_the_page(copy, art)
        time.sleep(0.3)
        stickers_on_pages(copy)
        figures = resources()
        line = f"after {done} actions ({time.monotonic() - started:.0f} s): {figures}"
        if first is None or child.restarts != restarted_at:
            # A new process starts its own count.
            first = figures
            child.pictures.mark()
            report(f"{line}, the figures to compare with")
            continue
        growth = figures["memory"] - first["memory"]
        kept = HISTORY_BYTES // 1024 + child.pictures.allowed_bytes() // 1024
        bound = first["memory"] + NOISE_KB + kept
        report(f"{line}, growth {growth} KB, bound {bound} KB = first {first['memory']} + noise {NOISE_KB}"
               f" + kept {kept} ({len(child.pictures.new())} stickers new);"
               f" growth beyond what is kept {growth - kept} KB")
        # Wine's GetGuiResources answers 0: the GDI count is checked on
        # Windows, the working set everywhere.
        assert figures["gdi"] <= first["gdi"] + GDI_GROWTH, (done, first, figures)
        assert figures["memory"] <= bound, (done, first, figures, bound)

    assert copy.quit() == 0
    stickers_on_pages(copy)
