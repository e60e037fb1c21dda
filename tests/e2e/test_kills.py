"""The program killed at random moments, page turns and saves included:
every page file stays whole, the old page or the new one, and the album saves
normally after. The suite runs a short form; tools/kill-test runs it longer."""

import os
import random
import time

from album import PAGE_FILES, Sticker, open_album, page_file, prepare, saved, wait_for_page
from plakora import xdotool
from album import Art

KILLS = int(os.environ.get("PLAKORA_KILLS", "15"))
SEED = int(os.environ.get("PLAKORA_KILL_SEED", "11"))


def random_pages(rng):
    """Each page full of stickers, overlapping, some flipped."""
    return {page: [Sticker(rng.randrange(224), rng.randrange(-40, 800), rng.randrange(-40, 560), rng.random() < 0.3)
                   for _ in range(rng.randrange(40, 100))]
            for page in PAGE_FILES}


def temporary_files(copy):
    """The temporary files beside the page files, each with its change time."""
    return {path: path.stat().st_mtime_ns for path in copy.path("save2").glob("*.sav.new*")}


def test_killed_at_random_moments_every_page_file_stays_whole_and_the_album_saves_normally_after(make_plakora, capsys):
    rng = random.Random(SEED)
    copy = make_plakora()
    prepare(copy)
    art = Art(copy)
    left_over = 0
    for kill in range(KILLS):
        # Written as another writer might leave them (every layer 0, a flip
        # of 2), so that the program's save of the same stickers differs.
        pages = random_pages(rng)
        foreign = {page: page_file(stickers, layers=[0] * len(stickers), flipped_value=2)
                   for page, stickers in pages.items()}
        for page, data in foreign.items():
            copy.path(PAGE_FILES[page]).write_bytes(data)
        before = temporary_files(copy)
        copy.start(log=False)
        open_album(copy, art)
        end = time.monotonic() + rng.uniform(0.1, 2.0)
        while time.monotonic() < end:
            xdotool("key", rng.choice(["Next", "Prior", "Down", "Up"]))
            time.sleep(rng.uniform(0, 0.05))
        copy.stop()
        # What an earlier kill left may still lie there: only new ones count.
        left_over += any(before.get(path) != stamp for path, stamp in temporary_files(copy).items())
        for page, stickers in pages.items():
            data = copy.read_bytes(PAGE_FILES[page])
            assert data in (foreign[page], page_file(stickers)), \
                f"kill {kill}: page {page} is cut or mixed ({len(data)} bytes)"

    # Shown by tools/kill-test, which runs ctest verbose.
    with capsys.disabled():
        print(f"\nkills: {KILLS}\nkills that left a temporary file: {left_over}")

    # Whatever the kills left beside the page files, the album saves.
    copy.start()
    open_album(copy, art)
    wait_for_page(copy, art, 1, pages[1])
    for page in (2, 0, 1):
        copy.key("Next")
        wait_for_page(copy, art, page, pages[page])
    assert copy.quit() == 0
    for page, stickers in pages.items():
        assert saved(copy, page) == stickers
