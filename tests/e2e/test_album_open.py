"""The setup program and the uninstaller started while the album is open,
under Wine in a prefix of its own, as when a parent runs Uninstall.exe /S by
mistake with the child's album on the screen. While the album runs neither
changes anything: silently they give it a few seconds and stop with their
exit code, by hand they ask the parent to close it, with Retry and Cancel.
Once it has ended they go on.

The tests follow one another through one computer, as in test_install.py."""

import shutil
import time
from pathlib import Path

import pytest

from album import Art, PAGE_FILES, Sticker, open_album, prepare, saved, stick, wait_for_page, wait_saved
from plakora import wait_until
from test_all_users import what_is_installed
from test_install import ALBUM, SETUP, InstalledPlakora, prefix  # noqa: F401
from wizard import CANCEL, NEXT, RETRY, wait_for, wait_for_box, windows

# The exit code of a setup or uninstall that found the album open.
ALBUM_OPEN = 4
# How long a silent run gives the album to end, in seconds.
SILENT_WAIT = 15
ON_THE_PAGE = Sticker(3, 200, 150)
DOG = 0
STUCK_AT = (500, 300)
SETUP_CAPTION = "Plakora 2 Setup"
UNINSTALL_CAPTION = "Plakora 2 Uninstall"


@pytest.fixture(scope="module")
def installed(prefix):
    prefix.wine(SETUP, "/S", "/CurrentUser")
    return prefix


@pytest.fixture
def album(installed):
    """The installed album on its first page, a sticker on it and its hints
    all seen; without its log, which it would go on writing beside itself."""
    copy = InstalledPlakora(installed, installed.shortcuts()["start menu"])
    prepare(copy, pages={1: [ON_THE_PAGE]})
    copy.start(log=False)
    art = Art(copy)
    try:
        open_album(copy, art)
        wait_for_page(copy, art, 1, [ON_THE_PAGE])
        yield copy, art
    finally:
        copy.stop()


def uninstaller_copies(prefix):
    """The uninstaller's copies running in the prefix: Uninstall.exe hands
    its work to a copy of itself in the temporary folder and returns."""
    found = []
    wanted = f"WINEPREFIX={prefix.environment['WINEPREFIX']}".encode()
    for process in Path("/proc").iterdir():
        try:
            command = (process / "cmdline").read_bytes()
            environment = (process / "environ").read_bytes().split(b"\0")
        except (OSError, NotADirectoryError):
            continue
        if b"\\Un.exe" in command and wanted in environment:
            found.append(process.name)
    return found


def waiting_uninstaller(prefix, tmp_path):
    """The uninstaller run as a deployment tool runs it to wait for it and
    read its exit code: a copy outside the program's folder, given the folder
    with _?= last and unquoted, which cmd passes on as it is."""
    folder = prefix.install_folder()
    copy = tmp_path / "Uninstall.exe"
    shutil.copy(folder / "Uninstall.exe", copy)
    windows_copy = "Z:" + str(copy).replace("/", "\\")
    return prefix.start("cmd", "/c", f"{windows_copy} /S _?={prefix.windows_path(folder)}")


def still_works(copy, art, stickers):
    """The album takes a new sticker, shows it and saves it."""
    wait_for_page(copy, art, 1, stickers)
    stuck = stick(copy, art, DOG, *STUCK_AT)
    wait_for_page(copy, art, 1, [*stickers, stuck])
    wait_saved(copy, 1, [*stickers, stuck])
    return stuck


def bring_back(copy):
    """The album, minimised when the box took the front, brought back as a
    second start brings it (there is no taskbar to click)."""
    again = InstalledPlakora(copy.prefix, copy.prefix.shortcuts()["desktop"]).start(wait=False)
    assert again.wait_exit(30) == 0
    copy.wait_for_window()


def test_silently_the_setup_and_the_uninstaller_wait_stop_with_their_code_and_change_nothing(
        installed, album, tmp_path):
    copy, art = album
    before = what_is_installed(installed)

    began = time.monotonic()
    # As the uninstall entry gives it, as a copy run from elsewhere, and the
    # setup program, all at once.
    quiet = installed.start(installed.install_folder() / "Uninstall.exe", "/S")
    waiting = waiting_uninstaller(installed, tmp_path)
    setup = installed.start(SETUP, "/S", "/CurrentUser")
    assert quiet.wait(timeout=60) == ALBUM_OPEN
    assert waiting.wait(timeout=60) == ALBUM_OPEN
    assert setup.wait(timeout=60) == ALBUM_OPEN
    assert time.monotonic() - began >= SILENT_WAIT - 1, "they gave up before the album had time to end"
    assert not uninstaller_copies(installed)

    assert what_is_installed(installed) == before
    assert copy.running()
    still_works(copy, art, [ON_THE_PAGE])


@pytest.mark.parametrize("program, caption, question", [
    ("setup", SETUP_CAPTION, "so that it can be installed"),
    ("uninstaller", UNINSTALL_CAPTION, "so that it can be removed"),
])
def test_by_hand_each_asks_the_parent_to_close_the_album_until_cancel_which_changes_nothing(
        installed, album, tmp_path, program, caption, question):
    copy, art = album
    before = what_is_installed(installed)
    started = installed.start(SETUP if program == "setup" else installed.install_folder() / "Uninstall.exe")
    try:
        box = wait_for_box(caption)
        text = next(t for t in box.texts() if t.startswith("Plakora 2 is open on this computer."))
        assert question in text and "Alt+F4" in text, text
        # With the album still open, Retry asks again instead of going on.
        box.press(RETRY)
        time.sleep(1)
        box = wait_for_box(caption)
        assert "&Next >" not in box.texts() and "&Uninstall" not in box.texts()
        box.press(CANCEL)
        wait_until(lambda: not windows(caption), 30, what="the box to go")
        if program == "setup":
            assert started.wait(timeout=30) == ALBUM_OPEN
        wait_until(lambda: not uninstaller_copies(installed), 30, what="the uninstaller's copy to end")
    finally:
        if started.poll() is None or windows(caption):
            installed.run("wineserver", "-k", check=False)
        started.wait(timeout=30)

    assert what_is_installed(installed) == before
    bring_back(copy)
    still_works(copy, art, [ON_THE_PAGE])


@pytest.mark.parametrize("form", ["as the uninstall entry gives it", "copied out of the folder"])
def test_silently_the_uninstaller_goes_on_once_the_album_has_ended_and_keeps_the_album(
        installed, album, tmp_path, form):
    copy, art = album
    kept = {name: copy.read_bytes(name) for name in [PAGE_FILES[1], "options2.dta"]}
    if form == "copied out of the folder":
        waiting = waiting_uninstaller(installed, tmp_path)
    else:
        waiting = installed.start(installed.install_folder() / "Uninstall.exe", "/S")
    time.sleep(2)
    assert waiting.poll() is None, "the uninstaller did not wait for the album"
    assert copy.quit() == 0
    assert waiting.wait(timeout=SILENT_WAIT + 30) == 0
    # Uninstall.exe itself goes a moment after it has answered, once it has
    # ended.
    installed.settle()

    folder = installed.install_folder()
    assert sorted(p.name for p in folder.iterdir()) == sorted(ALBUM)
    assert {name: copy.read_bytes(name) for name in kept} == kept
    assert installed.uninstall_entry() is None
    installed.wine(SETUP, "/S", "/CurrentUser")


@pytest.fixture
def installed_again(installed):
    installed.wine(SETUP, "/S", "/CurrentUser")
    return installed


def test_by_hand_retry_after_the_album_has_ended_goes_on_to_the_page_that_removes_it(installed_again, album):
    installed = installed_again
    copy, _ = album
    try:
        installed.start(installed.install_folder() / "Uninstall.exe")
        box = wait_for_box(UNINSTALL_CAPTION)
        # Over the box there is no album page to look at whole: it ends
        # from its ending screen, its page as it was.
        bring_back(copy)
        assert copy.quit() == 0
        box.press(RETRY)
        page = wait_for(UNINSTALL_CAPTION, "Remove Plakora 2")
        page.press(NEXT)
        finish = wait_for(UNINSTALL_CAPTION, "Plakora 2 has been removed", timeout=60)
        finish.press(NEXT)
        installed.settle()
    finally:
        if windows(UNINSTALL_CAPTION):
            installed.run("wineserver", "-k", check=False)

    folder = installed.install_folder()
    assert sorted(p.name for p in folder.iterdir()) == sorted(ALBUM)
    assert saved(copy, 1) == [ON_THE_PAGE]
