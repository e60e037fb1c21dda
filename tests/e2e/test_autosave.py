"""The page is saved a couple of seconds after each change, so a program
ended without warning (killed, the power gone) costs at most the last
change; the save changes nothing else of the album. A page file that cannot
be read gives way to the one before it, a damaged one is kept aside, and a
page only looked at keeps its file byte for byte."""

import struct
import time

import pytest

from album import (PAGE_FILES, Art, Sticker, open_album, page_file, prepare, saved, started, stick, wait_for_page,
                   wait_saved)

PAGE = PAGE_FILES[1]


def kept_copies(copy):
    """The copies of page 1's damaged files kept aside, oldest first."""
    return sorted(copy.path("save2").glob("page01.sav.damaged-*"))


def start_again(copy, art):
    copy.start()
    open_album(copy, art)


def test_stickers_stuck_three_seconds_before_a_kill_are_all_there_at_the_next_start(make_plakora):
    copy = make_plakora()
    art = started(copy)
    stuck = [stick(copy, art, index, 150 + 130 * index, 150 + 60 * index) for index in range(5)]
    wait_for_page(copy, art, 1, stuck)
    wait_saved(copy, 1, stuck)
    copy.stop()
    assert saved(copy, 1) == stuck

    start_again(copy, art)
    wait_for_page(copy, art, 1, stuck)
    assert copy.quit() == 0
    assert saved(copy, 1) == stuck


def test_a_kill_within_the_two_seconds_costs_at_most_the_last_change(make_plakora):
    copy = make_plakora()
    art = started(copy)
    first = stick(copy, art, 0, 150, 150)
    wait_saved(copy, 1, [first])
    # A change and the kill at once: only that change can be missing.
    second = stick(copy, art, 1, 300, 200)
    copy.stop()
    assert saved(copy, 1) in ([first], [first, second])

    start_again(copy, art)
    kept = saved(copy, 1)
    wait_for_page(copy, art, 1, kept)
    # Changes a moment apart, the kill a second after the last.
    made = []
    for index in range(2, 5):
        time.sleep(2.5)
        made.append(stick(copy, art, index, 200 + 110 * index, 380))
    time.sleep(1)
    copy.stop()
    assert saved(copy, 1) in (kept + made[:-1], kept + made)


def test_the_save_after_a_change_keeps_the_undo_and_redo_as_they_were(make_plakora):
    copy = make_plakora()
    art = started(copy)
    a = stick(copy, art, 0, 150, 150)
    b = stick(copy, art, 5, 420, 300)
    copy.key("ctrl+z")
    wait_for_page(copy, art, 1, [a])
    wait_saved(copy, 1, [a])
    # The redo is still there, and no step came with the save.
    copy.key("ctrl+y")
    wait_for_page(copy, art, 1, [a, b])
    copy.key("ctrl+z")
    copy.key("ctrl+z")
    wait_for_page(copy, art, 1, [])
    copy.key("ctrl+z")
    time.sleep(0.5)
    wait_for_page(copy, art, 1, [])
    wait_saved(copy, 1, [])
    assert copy.quit() == 0


OLD = [Sticker(29, 100, 100), Sticker(57, 400, 250, True)]
GOOD_RECORDS = [Sticker(0, 120, 100), Sticker(12, 250, 150), Sticker(40, 380, 200), Sticker(90, 510, 250),
                Sticker(150, 640, 300)]


def header_damaged(kind):
    data = bytearray(page_file(GOOD_RECORDS))
    if kind == "tag":
        data[4:12] = b"PLAKORA3"
    elif kind == "version":
        data[12:16] = struct.pack("<i", 511)
    else:
        data[0:4] = struct.pack("<i", 0x7FFFFFF0)
    return bytes(data)


@pytest.mark.parametrize("damage", ["zeroed", "cut in its header"])
def test_a_page_file_that_cannot_be_read_gives_way_to_the_earlier_one_and_is_kept_aside_once_changed(make_plakora,
                                                                                                 damage):
    damaged = bytes(56) if damage == "zeroed" else page_file(OLD)[:10]
    earlier = page_file(OLD)
    copy = make_plakora()
    prepare(copy, pages={1: damaged})
    copy.path(PAGE + ".old").write_bytes(earlier)
    copy.start()
    art = Art(copy)
    open_album(copy, art)
    wait_for_page(copy, art, 1, OLD)
    assert copy.log_contains("page01.sav cannot be read,") and copy.log_contains("page01.sav.old is used")

    # Only looked at: turned away from and back, its file stays as it was.
    copy.key("Next")
    wait_for_page(copy, art, 2, [])
    copy.key("Prior")
    wait_for_page(copy, art, 1, OLD)
    time.sleep(2.5)
    assert copy.read_bytes(PAGE) == damaged
    assert not kept_copies(copy)

    added = stick(copy, art, 3, 600, 400)
    wait_for_page(copy, art, 1, OLD + [added])
    wait_saved(copy, 1, OLD + [added])
    assert [path.read_bytes() for path in kept_copies(copy)] == [damaged]
    assert copy.read_bytes(PAGE + ".old") == earlier
    assert copy.log_contains("page01.sav was damaged, it is kept as")
    assert copy.quit() == 0
    assert saved(copy, 1) == OLD + [added]


@pytest.mark.parametrize("kind", ["tag", "version", "string length"])
def test_a_page_file_with_a_damaged_header_only_looked_at_stays_byte_for_byte(make_plakora, kind):
    damaged = header_damaged(kind)
    copy = make_plakora()
    art = started(copy, pages={1: damaged})
    wait_for_page(copy, art, 1, [])
    copy.key("Next")
    wait_for_page(copy, art, 2, [])
    copy.key("Prior")
    wait_for_page(copy, art, 1, [])
    assert copy.quit() == 0
    assert copy.read_bytes(PAGE) == damaged
    assert not kept_copies(copy)
