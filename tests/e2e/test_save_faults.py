"""What a family's or a school's computer does to the album's files while a
child plays, and what must survive it: a page file another program holds
open as the child turns to it, a hint or the ending screen left up, a
sticker carried or a button held, the save folder or the whole album folder
deleted, a folder locked for a while or for the rest of the run. Each ends
with the program killed, or quit with its saves still failing: every
sticker the child stuck is on disk, or comes back at the next start."""

import contextlib
import os
import shutil
import subprocess
import time
from pathlib import Path

import pytest

from album import (PAGE_FILES, Art, Sticker, centred, on_screen, open_album, options_file, page_file, palette,
                   prepare, read_page, saved, started, stick, wait_for_page, wait_saved)
from plakora import WINE_RUN, probe, wait_for_dialog, wait_until

HOLD_FILE = os.environ.get("PLAKORA_HOLD_FILE",
                           str(Path(__file__).resolve().parents[2] / "build" / "tests" / "pages" / "hold_file.exe"))


def account_folder(kind):
    """The account's Roaming or Local application-data folder in the prefix."""
    users = [p for p in (Path(os.environ["WINEPREFIX"]) / "drive_c" / "users").iterdir() if p.name != "Public"]
    assert len(users) == 1, users
    return users[0] / "AppData" / kind


@contextlib.contextmanager
def held(copy, relative, milliseconds):
    """Another program (a virus scanner, say) holds the file open with no
    sharing for that long, from the moment this returns."""
    ready = copy.path(relative + ".held")
    ready.unlink(missing_ok=True)
    holder = subprocess.Popen([WINE_RUN, HOLD_FILE, relative.replace("/", "\\"), str(milliseconds),
                               relative.replace("/", "\\") + ".held"],
                              cwd=copy.folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_until(ready.exists, 30, what="the file to be held")
        ready.unlink()
        yield
    finally:
        holder.wait(timeout=milliseconds / 1000 + 30)


@contextlib.contextmanager
def immutable(folder):
    """A folder nothing can be written in; root writes whatever the mode,
    but not an immutable folder."""
    subprocess.run(["chattr", "+i", str(folder)], check=True)
    try:
        yield
    finally:
        subprocess.run(["chattr", "-i", str(folder)], check=True)


def kill_and_read(copy, page):
    copy.stop()
    return saved(copy, page)


def test_a_page_file_held_open_as_the_child_turns_to_it_keeps_every_sticker(make_plakora):
    both = [Sticker(0, 120, 100), Sticker(29, 400, 250)]
    copy = make_plakora()
    art = started(copy, pages={2: both})
    copy.path(PAGE_FILES[2] + ".old").write_bytes(page_file(both[:1]))
    with held(copy, PAGE_FILES[2], 3000):
        copy.key("Next")
        # The turn waits about two seconds for the file, then shows the page
        # from its earlier generation until the file is free.
    wait_for_page(copy, art, 2, both, timeout=15, name="held-page.png")
    assert copy.log_contains("page02.sav cannot be read now, error 32,")
    added = stick(copy, art, 3, 600, 400)
    wait_for_page(copy, art, 2, both + [added])
    wait_saved(copy, 2, both + [added])
    assert kill_and_read(copy, 2) == both + [added]
    assert copy.read_bytes(PAGE_FILES[2] + ".old") == page_file(both)
    assert not list(copy.path("save2").glob("page02.sav.damaged-*"))


def test_a_hint_left_up_after_a_stick_does_not_hold_the_save_back(make_plakora):
    copy = make_plakora()
    # The move hint is still to come.
    art = started(copy, hints=(0, 0, 0, 1))
    copy.click(*palette(4))
    copy.move(*on_screen(300, 300))
    copy.click(*on_screen(300, 300))
    stuck = centred(art, 4, 300, 300)
    wait_for_dialog()
    wait_saved(copy, 1, [stuck], timeout=8)
    assert kill_and_read(copy, 1) == [stuck]


@pytest.mark.parametrize("hold", ["a sticker carried", "the button held on the page"])
def test_what_the_hand_does_next_does_not_hold_back_the_save_of_the_sticker_before(make_plakora, hold):
    copy = make_plakora()
    art = started(copy)
    stuck = stick(copy, art, 0, 150, 150)
    if hold == "a sticker carried":
        copy.click(*palette(1))
        for step in range(16):
            copy.move(*on_screen(300 + 20 * (step % 8), 300), delay=0.5)
    else:
        copy.press(*on_screen(600, 450))
        time.sleep(8)
    assert saved(copy, 1) == [stuck]
    assert kill_and_read(copy, 1) == [stuck]


def test_a_peeled_sticker_carried_is_saved_where_it_was_peeled_from(make_plakora):
    copy = make_plakora()
    art = started(copy)
    first = stick(copy, art, 0, 150, 150)
    second = stick(copy, art, 1, 500, 300)
    # Peeled straight after the stick, before its save, and carried on.
    copy.press(*on_screen(500, 300))
    for step in range(12):
        copy.move(*on_screen(520 + 10 * step, 320), delay=0.5)
    assert saved(copy, 1) == [first, second]
    assert kill_and_read(copy, 1) == [first, second]


def test_q_straight_after_a_stick_saves_while_the_ending_screen_is_up(make_plakora):
    copy = make_plakora()
    art = started(copy)
    stuck = stick(copy, art, 2, 300, 250)
    copy.key("q")
    wait_for_dialog()
    wait_saved(copy, 1, [stuck], timeout=3)
    assert kill_and_read(copy, 1) == [stuck]


def test_the_save_folder_deleted_mid_run_leaves_all_three_pages_whole(make_plakora):
    pages = {0: [Sticker(40, 100, 100)], 1: [Sticker(12, 200, 150), Sticker(90, 300, 200, True)],
             2: [Sticker(150, 400, 300)]}
    copy = make_plakora()
    art = started(copy, pages=pages)
    for page in (2, 0, 1):
        copy.key("Next")
        wait_for_page(copy, art, page, pages[page])
    shutil.rmtree(copy.path("save2"))
    added = stick(copy, art, 5, 600, 400)
    wait_saved(copy, 1, pages[1] + [added])
    assert copy.quit() == 0
    assert saved(copy, 1) == pages[1] + [added]
    assert saved(copy, 0) == pages[0] and saved(copy, 2) == pages[2]


def test_a_save_folder_locked_for_a_few_seconds_is_written_once_it_can_be(make_plakora):
    copy = make_plakora()
    art = started(copy)
    with immutable(copy.path("save2")):
        stuck = stick(copy, art, 3, 300, 300)
        time.sleep(4)
        assert saved(copy, 1) == []
    # Retried 2, 4 and 8 s after the first failure.
    wait_saved(copy, 1, [stuck], timeout=15)
    assert copy.log_contains("page01.sav not saved, error ")
    assert copy.log_contains("page01.sav saved again")
    assert kill_and_read(copy, 1) == [stuck]


def test_the_accounts_album_folder_deleted_while_the_program_runs_is_made_again(make_plakora):
    copy = make_plakora()
    album = account_folder("Roaming") / "Plakora 2"
    shutil.rmtree(album, ignore_errors=True)
    album.mkdir(parents=True)
    (album / "options2.dta").write_bytes(options_file())
    with immutable(copy.folder):
        copy.log_folder = album
        copy.start()
        art = Art(copy)
        open_album(copy, art)
        first = stick(copy, art, 2, 300, 250)
        wait_until(lambda: (album / PAGE_FILES[1]).exists(), 10, what="the first save")
        shutil.rmtree(album)
        second = stick(copy, art, 3, 500, 350)
        wait_until(lambda: (album / PAGE_FILES[1]).exists(), 10, what="the album folder made again")
        copy.stop()
    assert read_page((album / PAGE_FILES[1]).read_bytes()) == [first, second]


def test_an_album_folder_unwritable_to_the_end_keeps_the_stickers_for_the_next_start(make_plakora):
    copy = make_plakora()
    rescue = account_folder("Local") / "Plakora 2" / "Rescued pages"
    shutil.rmtree(rescue, ignore_errors=True)
    art = started(copy, pages={1: [Sticker(40, 100, 100)]})
    with immutable(copy.path("save2")):
        made = [Sticker(40, 100, 100), stick(copy, art, 1, 300, 300), stick(copy, art, 2, 500, 350)]
        wait_for_page(copy, art, 1, made)
        assert copy.quit() == 0
        assert saved(copy, 1) == made[:1]
        assert copy.log_contains("page 1 could not be saved in the album, it is kept as C:\\users\\")
        assert [read_page(p.read_bytes()) for p in rescue.glob("*/page01.sav")] == [made]

    copy.start()
    open_album(copy, art)
    wait_for_page(copy, art, 1, made)
    assert copy.log_contains("page01.sav is taken back from C:\\users\\")
    assert saved(copy, 1) == made
    assert read_page(copy.read_bytes(PAGE_FILES[1] + ".old")) == made[:1]
    assert not list(rescue.glob("*/page01.sav"))
    assert copy.quit() == 0


def test_a_log_off_with_the_saves_failing_rescues_the_page_until_it_is_saved(make_plakora):
    copy = make_plakora()
    rescue = account_folder("Local") / "Plakora 2" / "Rescued pages"
    shutil.rmtree(rescue, ignore_errors=True)
    art = started(copy)
    with immutable(copy.path("save2")):
        stuck = stick(copy, art, 6, 400, 300)
        wait_for_page(copy, art, 1, [stuck])
        # Windows asks whether the session may end: the page cannot be
        # saved in the album, so it goes to the rescue place.
        assert probe("endsession") == "query=1"
        assert [read_page(p.read_bytes()) for p in rescue.glob("*/page01.sav")] == [[stuck]]
    # The end was called off and the album goes on; once its save comes
    # through, the rescued copy has served and goes.
    wait_saved(copy, 1, [stuck], timeout=15)
    wait_until(lambda: not list(rescue.glob("*/page01.sav")), 10, what="the rescued copy to go")
    assert copy.quit() == 0
