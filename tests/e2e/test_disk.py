"""The disk in the way: a page whose file cannot be written keeps the
child's stickers for the rest of the run and is saved once the way is clear;
a damaged background gives a plain page that works like any other, and a
damaged sticker picture keeps its sticker's record in the page file."""

import os
import subprocess
from pathlib import Path

import pytest
from PIL import Image

from album import PAGE_FILES, Sticker, open_album, options_file, page_file, prepare, read_page, saved, wait_for_page
from album import Art, on_screen, opaque_point, started, stick


def saved_when_turned_away_and_back(copy, art, page, stickers, next_page):
    """Turns to the next page, an empty one, and back: the page left was
    saved with these stickers and shows them again."""
    copy.key("Next")
    wait_for_page(copy, art, next_page, [])
    assert saved(copy, page) == stickers
    copy.key("Prior")
    wait_for_page(copy, art, page, stickers)


class FolderMadeAFile:
    """The save folder turns into a file: no page file can be made in it."""

    def __init__(self, copy):
        self.save2 = copy.path("save2")
        self.away = copy.path("save2-away")

    def block(self):
        self.save2.rename(self.away)
        self.save2.write_bytes(b"")

    def page_file_left(self, name):
        return (self.away / name).read_bytes()

    def clear(self):
        self.save2.unlink()
        self.away.rename(self.save2)

    def close(self):
        pass


class FullDisk:
    """The save folder on a small disk of its own that fills up."""

    def __init__(self, copy):
        self.save2 = copy.path("save2")
        self.save2.mkdir(exist_ok=True)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", str(self.save2)],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            pytest.skip(f"a small disk cannot be mounted here: {mounted.stderr.strip()}")
        self.filler = self.save2 / "filler"

    def block(self):
        with open(self.filler, "wb", buffering=0) as out:
            for size in (4096, 1):
                try:
                    while True:
                        out.write(b"\0" * size)
                except OSError:
                    pass

    def page_file_left(self, name):
        return (self.save2 / name).read_bytes()

    def clear(self):
        self.filler.unlink()

    def close(self):
        subprocess.run(["umount", "-l", str(self.save2)], capture_output=True)


@pytest.mark.parametrize("obstacle", [FolderMadeAFile, FullDisk], ids=["folder-made-a-file", "full-disk"])
def test_a_page_that_cannot_be_saved_keeps_its_stickers_when_turned_away_and_back_and_saves_once_it_can(
        make_plakora, obstacle):
    old = [Sticker(0, 100, 100), Sticker(29, 300, 200, True)]
    copy = make_plakora()
    way = obstacle(copy)
    try:
        prepare(copy, pages={1: old})
        copy.start()
        art = Art(copy)
        open_album(copy, art)
        wait_for_page(copy, art, 1, old)

        way.block()
        made = old + [stick(copy, art, 1, 500, 400)]
        wait_for_page(copy, art, 1, made, name="made.png")

        copy.key("Next")
        wait_for_page(copy, art, 2, [], name="turned-away.png")
        copy.key("Prior")
        wait_for_page(copy, art, 1, made, name="turned-back.png")
        assert copy.log_contains("page01.sav not saved, error ")
        assert copy.log_contains("CAnimDoc::LoadPage: page 1 comes from memory, its file could not be saved")
        assert way.page_file_left("page01.sav") == page_file(old)

        # The way is clear again: the next save writes the page.
        way.clear()
        saved_when_turned_away_and_back(copy, art, 1, made, 2)
        assert copy.quit() == 0
        assert saved(copy, 1) == made
    finally:
        copy.stop()
        way.close()


def test_a_damaged_background_gives_a_plain_page_and_a_damaged_sticker_picture_keeps_its_record(make_plakora):
    copy = make_plakora()
    page1 = [Sticker(0, 100, 100), Sticker(29, 300, 200, True), Sticker(57, 190, 170)]
    page2 = [Sticker(150, 400, 300, True)]
    prepare(copy, pages={1: page1, 2: page2})
    copy.path("data2/p0002.dat").write_bytes(b"damaged")
    copy.path("data2/s0202.dat").write_bytes(b"damaged")  # sticker 29
    art = Art(copy)
    # What the program shows for the damaged background.
    art.cache["p0002"] = Image.new("RGB", (844, 588), (0xFA, 0xF4, 0xE6))
    copy.start()
    open_album(copy, art)
    wait_for_page(copy, art, 1, [page1[0], page1[2]], name="unshown-sticker.png")

    copy.key("Next")
    wait_for_page(copy, art, 2, page2, name="plain-page.png")
    assert copy.log_contains("CAnimDoc::LoadPageContent: background \\data2\\p0002.dat cannot be read, "
                             "the page gets a plain one")
    made = page2 + [stick(copy, art, 1, 200, 150)]
    wait_for_page(copy, art, 2, made)
    saved_when_turned_away_and_back(copy, art, 2, made, 0)
    assert copy.quit() == 0
    assert saved(copy, 1) == page1
    assert saved(copy, 2) == made


def roaming_folder():
    """The account's roaming application-data folder in the test's prefix."""
    users = [p for p in (Path(os.environ["WINEPREFIX"]) / "drive_c" / "users").iterdir() if p.name != "Public"]
    assert len(users) == 1, users
    return users[0] / "AppData" / "Roaming"


def test_a_program_folder_that_cannot_be_written_keeps_the_album_in_the_accounts_roaming_folder(make_plakora):
    copy = make_plakora()
    album = roaming_folder() / "Plakora 2"
    subprocess.run(["rm", "-rf", str(album)], check=True)
    # Every hint already seen, in the account's folder: read from there, no
    # hint comes in the way of the sticker.
    album.mkdir(parents=True)
    (album / "options2.dta").write_bytes(options_file())
    # As an install for every user is to a child's account: root ignores
    # the modes, not the immutable flag.
    subprocess.run(["chattr", "+i", str(copy.folder)], check=True)
    try:
        copy.log_folder = album
        copy.start()
        art = Art(copy)
        open_album(copy, art)
        stuck = stick(copy, art, 2, 300, 250)
        assert copy.quit() == 0
        assert read_page((album / PAGE_FILES[1]).read_bytes()) == [stuck]
        assert (album / "options2.dta").read_bytes() == options_file()
        assert copy.log_contains("cannot be written, the album is kept in C:\\users\\")
        assert not copy.path("save2").exists() and not copy.path("log.txt").exists()

        copy.start()
        open_album(copy, art)
        wait_for_page(copy, art, 1, [stuck])
        assert copy.quit() == 0
    finally:
        subprocess.run(["chattr", "-i", str(copy.folder)], check=True)

    # Once the folder can be written, the album is kept beside the program
    # again, as every install that could always write it has it.
    copy.log_folder = copy.folder
    prepare(copy)
    copy.start()
    assert copy.log_contains("the album is kept beside the program, in Z:")
    open_album(copy, art)
    wait_for_page(copy, art, 1, [])
    assert copy.quit() == 0


def test_a_page_file_of_a_megabyte_of_zero_records_opens_keeps_every_record_and_quits(make_plakora):
    # A good header, then 1 MB of records that are all zero: sticker 0 at the
    # page's corner, 52,428 times over. It is read, shown and, once changed,
    # written back whole, in the time the album takes for any page.
    count = (1 << 20) // 20
    copy = make_plakora()
    art = started(copy, pages={1: page_file([]) + bytes(20 * count)})
    # Every one stands in the same place, so the page shows one of them.
    wait_for_page(copy, art, 1, [Sticker(0, 0, 0)])
    # The page is full, so the change is a flip of the top one.
    corner = Sticker(0, 0, 0)
    copy.click(*on_screen(*opaque_point(art, corner)), button=3)
    wait_for_page(copy, art, 1, [corner, corner._replace(flipped=True)])
    assert copy.quit() == 0
    kept = saved(copy, 1)
    assert len(kept) == count
    assert set(kept[:-1]) == {corner} and kept[-1] == corner._replace(flipped=True)
