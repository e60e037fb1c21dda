"""A bounded soak: a long run of random clicks, drags, right clicks, moves
and keys on the album, as a child at play would make them, checked after
every chunk: the program is alive, the cursor is shown and free, every page
file is whole with at most 100 stickers, and its memory and GDI objects do
not grow. The quit and print keys are answered as a child would (the ending
screen closed and the program started again, the print dialog cancelled).

The suite runs the short form; PLAKORA_SOAK_ACTIONS asks for more
(tools/soak sets it)."""

import os
import random
import re
import time

import pytest

from album import PAGE_FILES, cursor_hidden, on_screen, palette, pointer_free, prepare, read_page, tab, tool
from album import open_album as open_album_of
from plakora import bitmap_dialog, probe, wait_for_dialog, wait_for_no_dialog, wait_until, xdotool
from printing import press_print_dialog
from album import Art

ACTIONS = int(os.environ.get("PLAKORA_SOAK_ACTIONS", "1500"))
CHUNK = 150
SEED = int(os.environ.get("PLAKORA_SOAK_SEED", "11"))
# Noise allowed between the first chunk's figures and any later one (the
# warm-up has read what the program reads only at its first use).
MEMORY_GROWTH_KB = 12 * 1024
GDI_GROWTH = 24
TOOLS_PLAIN = [1003, 1004, 1005, 1007, 1008]  # clear, flip, remove and the two page arrows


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


class Child:
    """Random play on one copy of the program."""

    def __init__(self, copy, art, rng):
        self.copy = copy
        self.art = art
        self.rng = rng
        self.restarts = 0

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
        elif roll < 0.58:
            self.send("mousemove", *palette(rng.randrange(28)), "click", 1)
            self.send("mousemove", *page_point(rng))
        elif roll < 0.63:
            self.send("mousemove", *tab(rng.randrange(1, 9)), "click", 1)
        elif roll < 0.70:
            self.send("mousemove", *tool(rng.choice(TOOLS_PLAIN)), "click", 1)
        elif roll < 0.80:
            self.copy.focus()
            self.send("key", rng.choice(["Next", "Prior", "Up", "Down", "f", "r", "x", "c"]))
        elif roll < 0.995:
            self.send("mousemove", rng.randrange(0, 1024), rng.randrange(0, 768))
        else:
            self.dialog_key(rng.choice(["i", "p", "q"]))

    def open_album(self):
        """Opens the album and reads what the program reads only when it is
        first used: every set's buttons, each page, the information screen
        and the print dialog with its libraries. Growth after this is what
        the play itself adds."""
        open_album_of(self.copy, self.art)
        for number in list(range(1, 9)) + [1]:
            self.send("mousemove", *tab(number), "click", 1)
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
            check_pages(self.copy)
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


def check_pages(copy):
    for page, relative in PAGE_FILES.items():
        path = copy.path(relative)
        if path.exists():
            stickers = read_page(path.read_bytes())
            assert len(stickers) <= 100, (page, len(stickers))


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
        for _ in range(min(CHUNK, ACTIONS - done)):
            child.act()
        done += CHUNK
        child.settle()

        assert copy.running(), f"the program ended after {done} actions"
        copy.move(*on_screen(420, 300))
        assert not cursor_hidden(), f"the cursor is hidden after {done} actions"
        assert pointer_free(copy), f"the pointer is held after {done} actions"
        # Turning the page saves the one shown.
        copy.focus()
        xdotool("key", "Next")
        time.sleep(0.5)
        check_pages(copy)
        figures = resources()
        report(f"after {done} actions ({time.monotonic() - started:.0f} s): {figures}")
        if first is None or child.restarts != restarted_at:
            # A new process starts its own count.
            first = figures
            continue
        # Wine's GetGuiResources answers 0: the GDI count is checked on
        # Windows, the working set everywhere.
        assert figures["gdi"] <= first["gdi"] + GDI_GROWTH, (done, first, figures)
        assert figures["memory"] <= first["memory"] + MEMORY_GROWTH_KB, (done, first, figures)

    assert copy.quit() == 0
    check_pages(copy)
