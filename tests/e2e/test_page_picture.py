"""A page to keep: Ctrl+S, a parent's key, keeps the page as the screen shows
it as a PNG picture in the account's Pictures folder, in "Plakora 2", named
by the date and time and never over a picture kept before, with the stick
sound as the only sign; where it cannot be written, nothing changes."""

import getpass
import os
import re
import shutil
import time
from pathlib import Path

import pytest
from PIL import Image

from album import (Ears, Sticker, no_dialog_comes, on_screen, opaque_point, page_picture, page_shot, same, saved,
                   started, stick, wait_for_page, warm_up)
from plakora import xdotool

NAME = re.compile(r"Plakora 2 (\d{4})-(\d\d)-(\d\d) (\d\d)-(\d\d)-(\d\d)( \((\d+)\))?\.png")


@pytest.fixture
def pictures():
    """The account's Pictures folder in the Wine prefix, a real folder of the
    test's own (a new prefix links it to the home folder), given back as it
    was after the test."""
    folder = Path(os.environ["WINEPREFIX"]) / "drive_c" / "users" / getpass.getuser() / "Pictures"
    link = os.readlink(folder) if folder.is_symlink() else None
    if link is not None:
        folder.unlink()
    kept = folder.with_name("Pictures.before-test") if link is None and folder.exists() else None
    if kept is not None:
        folder.rename(kept)
    folder.mkdir()
    try:
        yield folder
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        if link is not None:
            folder.symlink_to(link)
        elif kept is not None:
            kept.rename(folder)


def stems_from_now(seconds):
    """The names Ctrl+S can give in the next seconds, by the clock Wine
    reads too."""
    now = time.time()
    return [time.strftime("Plakora 2 %Y-%m-%d %H-%M-%S", time.localtime(now + s)) for s in range(-1, seconds)]


def test_ctrl_s_keeps_the_page_as_the_screen_shows_it_and_never_over_a_picture_kept_before(make_plakora, pictures):
    copy = make_plakora()
    flipped = Sticker(30, 420, 260, True)
    art = started(copy, pages={1: [flipped]})
    new = stick(copy, art, 5, 150, 120)
    wait_for_page(copy, art, 1, [flipped, new])
    copy.move(*on_screen(*opaque_point(art, new)))
    warm_up(copy)

    with Ears() as ears:
        copy.key("ctrl+s")
        folder = pictures / "Plakora 2"
        deadline = time.monotonic() + 10
        while not list(folder.glob("*.png")) and time.monotonic() < deadline:
            time.sleep(0.1)
        # The sound reaches the test's sink a moment later.
        assert no_dialog_comes(1.5)
    ears.check("stick")
    kept = list(folder.glob("*.png"))
    assert len(kept) == 1, kept
    match = NAME.fullmatch(kept[0].name)
    assert match and match.group(7) is None, kept[0].name
    picture = Image.open(kept[0])
    assert picture.size == (844, 588)
    picture = picture.convert("RGB")
    assert same(picture, page_shot(copy)), "the picture is not the page window's pixels"
    assert same(picture, page_picture(art, 1, [flipped, new]))
    picture.save(copy.path("kept.png"))

    # Pictures already under every name the next seconds could give.
    taken = {stem: bytes([i]) * 10 for i, stem in enumerate(stems_from_now(8))
             if not (folder / f"{stem}.png").exists()}
    for stem, content in taken.items():
        (folder / f"{stem}.png").write_bytes(content)
    copy.key("ctrl+s")
    copy.key("ctrl+s")
    deadline = time.monotonic() + 10
    while len(list(folder.glob("*.png"))) < len(taken) + 3 and time.monotonic() < deadline:
        time.sleep(0.1)
    for stem, content in taken.items():
        assert (folder / f"{stem}.png").read_bytes() == content
    numbered = sorted(p.name for p in folder.glob("* (*).png"))
    assert len(numbered) == 2 and all(NAME.fullmatch(n).group(8) in ("2", "3") for n in numbered), numbered
    for name in numbered:
        assert same(Image.open(folder / name).convert("RGB"), picture)
    assert len([m for m in copy.log_messages() if m.startswith("KeepPagePicture: the page is kept as ")]) == 3

    # Held down, the keys keep one picture, not one for each repeat.
    before = len(list(folder.glob("*.png")))
    copy.focus()
    xdotool("keydown", "ctrl+s")
    time.sleep(1.5)
    xdotool("keyup", "ctrl+s")
    time.sleep(1)
    assert len(list(folder.glob("*.png"))) == before + 1
    # Nothing else changed: the page is as it was, in its file too.
    assert copy.quit() == 0
    assert saved(copy, 1) == [flipped, new]


def test_where_the_picture_cannot_be_written_nothing_changes_but_a_line_of_the_log(make_plakora, pictures):
    # A file where the program's folder of pictures should be.
    blocker = pictures / "Plakora 2"
    blocker.write_bytes(b"not a folder")
    copy = make_plakora()
    sticker = Sticker(44, 300, 200)
    art = started(copy, pages={1: [sticker]})
    wait_for_page(copy, art, 1, [sticker])
    warm_up(copy)
    with Ears() as ears:
        copy.key("ctrl+s")
        deadline = time.monotonic() + 10
        while not copy.log_contains("KeepPagePicture: the page could not be kept in ") and time.monotonic() < deadline:
            time.sleep(0.1)
        assert no_dialog_comes(1.5)
    ears.check()
    assert copy.log_contains("KeepPagePicture: the page could not be kept in ")
    assert blocker.read_bytes() == b"not a folder"
    assert sorted(p.name for p in pictures.iterdir()) == ["Plakora 2"]
    # The album goes on as before.
    moved = stick(copy, art, 2, 600, 400)
    wait_for_page(copy, art, 1, [sticker, moved])
    assert copy.quit() == 0
