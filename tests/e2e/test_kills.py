"""The program killed at random moments while a child changes the pages,
the saves included: every page file stays whole, one of the states its page
went through or the file it started with, never cut or mixed, and the album
saves normally after. The suite runs a short form; tools/kill-test runs it
longer."""

import os
import random
import struct
import time

from album import PAGE_FILES, Art, Sticker, centred, on_screen, open_album, page_file, palette, palette_sticker
from album import prepare, saved, sticker_size, tab, wait_for_page
from plakora import xdotool

KILLS = int(os.environ.get("PLAKORA_KILLS", "10"))
SEED = int(os.environ.get("PLAKORA_KILL_SEED", "11"))
# A round's changes: a page written with at most 60 stickers stays below
# the 100 at which a stick is refused.
ACTIONS = (1, 6)
SAVE_DELAY = 2.0
# How far either side of the save's moment an aimed kill falls.
AIM = 0.3
NEXT = {1: 2, 2: 0, 0: 1}
PRIOR = {after: before for before, after in NEXT.items()}


def random_pages(rng):
    """Each page with stickers, overlapping, some flipped, some partly off
    the page."""
    return {page: [Sticker(rng.randrange(224), rng.randrange(-40, 800), rng.randrange(-40, 560), rng.random() < 0.3)
                   for _ in range(rng.randrange(10, 61))]
            for page in PAGE_FILES}


def foreign_file(stickers):
    """As another writer might leave a page (every layer 0, a flip of 2),
    so that the program's save of the same stickers differs."""
    return page_file(stickers, layers=[0] * len(stickers), flipped_value=2)


def stickers_of(data):
    """The stickers of a page file in the program's form or another's."""
    return [Sticker(n, x, y, f != 0) for n, x, y, _, f in struct.iter_unpack("<5i", data[16:])]


def temporary_files(copy):
    """The temporary files beside the page files, each with its change time."""
    return {path: path.stat().st_mtime_ns for path in copy.path("save2").glob("*.sav.new*")}


def inside_point(rng, art, number):
    """A page point where the sticker carried by its middle lies well inside
    the page."""
    width, height = sticker_size(art, number)
    return (rng.randrange(width // 2 + 10, 844 - (width - width // 2) - 10),
            rng.randrange(height // 2 + 10, 588 - (height - height // 2) - 10))


class Album:
    """What the album does with a child's changes, step for step: the page
    shown, the palette's set, each page's stickers with its own undo and
    redo, every state each page went through, and when a save is due."""

    def __init__(self, pages):
        self.page = 1
        self.set = 1
        self.current = {page: list(stickers) for page, stickers in pages.items()}
        self.went_through = {page: [list(stickers)] for page, stickers in pages.items()}
        self.undo = {page: [] for page in pages}
        self.redo = {page: [] for page in pages}
        # When the first change not yet saved came, and when the page left
        # at the last turn was saved.
        self.unsaved_since = None
        self.turn_saved_at = None

    def waiting(self, now):
        """Whether a save waits for its moment; one whose moment has come
        is taken as made."""
        if self.unsaved_since is not None and now >= self.unsaved_since + SAVE_DELAY:
            self.unsaved_since = None
        return self.unsaved_since is not None

    def change(self, stickers):
        now = time.monotonic()
        if not self.waiting(now):
            self.unsaved_since = now
        self.current[self.page] = stickers
        self.went_through[self.page].append(list(stickers))

    def stick(self, sticker):
        self.undo[self.page].append(self.current[self.page])
        self.redo[self.page] = []
        self.change(self.current[self.page] + [sticker])

    def step(self, back):
        taken, given = (self.undo, self.redo) if back else (self.redo, self.undo)
        if taken[self.page]:
            given[self.page].append(self.current[self.page])
            self.change(taken[self.page].pop())

    def turn(self, forward):
        now = time.monotonic()
        if self.waiting(now):
            self.turn_saved_at = now
        self.unsaved_since = None
        self.page = (NEXT if forward else PRIOR)[self.page]

    def next_save(self):
        """When the next save is to come, if one is: the one due two seconds
        after the first unsaved change, or the one a turn just made."""
        now = time.monotonic()
        if self.unsaved_since is not None and self.unsaved_since + SAVE_DELAY > now - AIM:
            return self.unsaved_since + SAVE_DELAY
        if self.turn_saved_at is not None and self.turn_saved_at > now - 0.5:
            return self.turn_saved_at + 0.2
        return None


class Child:
    """Quick changes a child makes, each told to the album's model as it is
    sent."""

    def __init__(self, art, rng, album):
        self.art = art
        self.rng = rng
        self.album = album

    def act(self):
        rng = self.rng
        roll = rng.random()
        if roll < 0.45:
            if rng.random() < 0.3:
                self.album.set = rng.randrange(1, 9)
                xdotool("mousemove", *tab(self.album.set), "click", 1)
                time.sleep(0.1)
            index = rng.randrange(28)
            number = palette_sticker(self.album.set, index)
            x, y = inside_point(rng, self.art, number)
            xdotool("mousemove", *palette(index), "click", 1)
            time.sleep(0.05)
            xdotool("mousemove", *on_screen(x, y), "click", 1)
            self.album.stick(centred(self.art, number, x, y))
        elif roll < 0.65:
            xdotool("key", "ctrl+z")
            self.album.step(back=True)
        elif roll < 0.77:
            xdotool("key", "ctrl+y")
            self.album.step(back=False)
        else:
            forward = roll < 0.89
            xdotool("key", "Next" if forward else "Prior")
            self.album.turn(forward)


def kill_moment(rng, album):
    """Soon after the last change, at a random moment or aimed at the save
    that is to come; whether it was aimed."""
    save = album.next_save()
    if save is not None and rng.random() < 0.7:
        return save + rng.uniform(-AIM, AIM), True
    return time.monotonic() + rng.uniform(0, 2.5), False


def test_killed_while_the_pages_change_and_save_every_page_file_stays_whole_and_the_album_saves_normally_after(
        make_plakora, capsys):
    rng = random.Random(SEED)
    copy = make_plakora()
    prepare(copy)
    art = Art(copy)
    left_over = aimed = written = 0
    for kill in range(KILLS):
        pages = random_pages(rng)
        foreign = {page: foreign_file(stickers) for page, stickers in pages.items()}
        for page, data in foreign.items():
            copy.path(PAGE_FILES[page]).write_bytes(data)
        before = temporary_files(copy)
        copy.start(log=False)
        open_album(copy, art)
        copy.focus()
        album = Album(pages)
        child = Child(art, rng, album)
        for _ in range(rng.randint(*ACTIONS)):
            child.act()
            time.sleep(rng.uniform(0.05, 0.6))
        moment, was_aimed = kill_moment(rng, album)
        aimed += was_aimed
        time.sleep(max(0.0, moment - time.monotonic()))
        copy.stop()

        # What an earlier kill left may still lie there: only new ones count.
        left_over += any(before.get(path) != stamp for path, stamp in temporary_files(copy).items())
        for page, states in album.went_through.items():
            data = copy.read_bytes(PAGE_FILES[page])
            assert data == foreign[page] or any(data == page_file(state) for state in states), \
                f"kill {kill}: page {page} is cut, mixed or from elsewhere ({len(data)} bytes)"
            written += data != foreign[page]

    # Shown by tools/kill-test, which runs ctest verbose.
    with capsys.disabled():
        print(f"\nkills: {KILLS}\nkills aimed at a save: {aimed}\npage files written before a kill: {written}"
              f"\nkills that left a temporary file: {left_over}")

    # Whatever the kills left beside the page files, the album shows the
    # pages and saves a change to each.
    kept = {page: stickers_of(copy.read_bytes(relative)) for page, relative in PAGE_FILES.items()}
    copy.start()
    open_album(copy, art)
    copy.focus()
    for page in (1, 2, 0):
        wait_for_page(copy, art, page, kept[page])
        # From any set: the page shows the sticker's picture, its file its
        # number.
        set_number, index = rng.randrange(1, 9), rng.randrange(28)
        number = palette_sticker(set_number, index)
        x, y = inside_point(rng, art, number)
        copy.click(*tab(set_number))
        copy.click(*palette(index))
        copy.move(*on_screen(x, y))
        copy.click(*on_screen(x, y))
        kept[page].append(centred(art, number, x, y))
        wait_for_page(copy, art, page, kept[page])
        copy.key("Next")
    wait_for_page(copy, art, 1, kept[1])
    assert copy.quit() == 0
    for page, stickers in kept.items():
        assert saved(copy, page) == stickers
