"""The disk in the way: a page whose file cannot be written keeps the
child's stickers for the rest of the run and is saved once the way is clear;
a damaged background gives a plain page that works like any other, and a
damaged sticker picture keeps its sticker's record in the page file."""

import subprocess

import pytest
from PIL import Image

from album import Sticker, centred, on_screen, open_album, page_file, palette, prepare, saved, wait_for_page
from album import Art


def stick(copy, art, index, x, y):
    """Takes palette sticker index and sticks it with its middle at page
    point x, y; the sticker as it lands."""
    copy.click(*palette(index))
    copy.move(*on_screen(x, y))
    copy.click(*on_screen(x, y))
    return centred(art, index, x, y)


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
