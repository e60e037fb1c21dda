"""The setup program as a school meets it, under Wine in a prefix of its
own: a silent install for everyone on the computer, the machine's uninstall
entry and the shortcuts every account shows, the program in a folder no one
may write keeping each account's album in that account's roaming folder, an
uninstall that removes the program and leaves the albums, an install into a
folder of the school's choosing, and an install of one kind over the other
refused.

The tests follow one another through one computer, as in test_install.py."""

import contextlib
import shutil
import subprocess
import time
from pathlib import Path

import pytest

from album import Art, open_album, read_page, stick_first_sticker, wait_for_page
from plakora import wait_until, xdotool
# The module's own prefix comes from the same fixture.
from test_install import PROGRAM_FILES, SETUP, InstalledPlakora, prefix, read_shortcut  # noqa: F401
import wizard

DOG = 0
STUCK_AT = (420, 260)
# The exit code of a setup that refuses to install over the other kind.
REFUSED = 2
UNINSTALL_CAPTION = "Plakora 2 Uninstall"


class AccountPlakora(InstalledPlakora):
    """The program installed for everyone, started by one account: its log
    is kept with that account's album."""

    def __init__(self, prefix, shortcut):
        super().__init__(prefix, shortcut)
        self.album = prefix.roaming_folder() / "Plakora 2"
        self.log_folder = self.album


@contextlib.contextmanager
def unwritable(folder):
    """The folder as Program Files is to a child's account. The tests run as
    root, who writes a folder whatever its mode, but not an immutable one."""
    subprocess.run(["chattr", "+i", str(folder)], check=True)
    try:
        with pytest.raises(PermissionError):
            (folder / "written.txt").write_bytes(b"")
        yield
    finally:
        subprocess.run(["chattr", "-i", str(folder)], check=True)


def files_below(folder):
    return {p.relative_to(folder): p.read_bytes() for p in folder.rglob("*") if p.is_file()}


@pytest.fixture(scope="module")
def installed(prefix):
    assert SETUP.is_file(), f"{SETUP} is not built"
    prefix.wine(SETUP, "/S", "/AllUsers")
    return prefix


def test_a_silent_install_for_everyone_goes_into_program_files_with_the_uninstall_entry_under_hklm_only(
        installed):
    folder = installed.install_folder(everyone=True)
    assert sorted(p.name for p in folder.iterdir()) == sorted(PROGRAM_FILES)
    assert not installed.install_folder().exists()
    entry = installed.uninstall_entry("HKLM")
    assert entry is not None, "no uninstall entry in HKLM"
    assert entry["DisplayName"] == "Plakora 2"
    assert installed.unix_path(entry["InstallLocation"]) == folder
    assert installed.unix_path(entry["UninstallString"].strip('"')) == folder / "Uninstall.exe"
    assert entry["QuietUninstallString"].endswith(" /S")
    assert installed.uninstall_entry("HKCU") is None


@pytest.mark.parametrize("where", ["start menu", "desktop"])
def test_each_shortcut_is_every_accounts_and_starts_the_program_in_its_folder(installed, where):
    shortcut = installed.shortcuts(everyone=True)[where]
    assert shortcut.is_file(), shortcut
    link = read_shortcut(shortcut)
    folder = installed.install_folder(everyone=True)
    assert installed.unix_path(link["target"]) == folder / "Plakora2.exe"
    assert installed.unix_path(link["working"]) == folder
    assert not installed.shortcuts()[where].exists()


def keeps_its_album_in_the_roaming_folder(prefix, shortcut, again_shortcut, at):
    """Started from the shortcut with the program folder unwritable, the
    program keeps a stuck sticker in the account's roaming folder, with its
    options, and started again from the other shortcut shows it."""
    with unwritable(prefix.install_folder(everyone=True)):
        copy = AccountPlakora(prefix, shortcut).start()
        try:
            art = Art(copy)
            open_album(copy, art)
            stuck = stick_first_sticker(copy, art, DOG, *at)
            copy.quit()
        finally:
            copy.stop()
        assert read_page((copy.album / "save2" / "page01.sav").read_bytes()) == [stuck]
        assert (copy.album / "options2.dta").is_file()

        again = AccountPlakora(prefix, again_shortcut).start()
        try:
            open_album(again, art)
            wait_for_page(again, art, 1, [stuck])
            again.quit()
        finally:
            again.stop()


def test_in_a_folder_it_may_not_write_the_program_keeps_the_album_in_the_accounts_roaming_folder(installed):
    shortcuts = installed.shortcuts(everyone=True)
    keeps_its_album_in_the_roaming_folder(installed, shortcuts["start menu"], shortcuts["desktop"], STUCK_AT)


def test_the_uninstaller_for_everyone_asks_nothing_about_albums_removes_the_program_and_leaves_the_album(
        installed):
    album = installed.roaming_folder() / "Plakora 2"
    # Even what a save cut short leaves is the account's, not the uninstaller's.
    (album / "save2").mkdir(parents=True, exist_ok=True)
    (album / "save2" / "page01.sav.new").write_bytes(b"\x08\0\0\0PLAKORA2")
    kept = files_below(album)
    folder = installed.install_folder(everyone=True)

    # With its pages: the first one's button removes it; it says that the
    # albums stay and has no box to remove one.
    uninstaller = installed.start(folder / "Uninstall.exe")
    try:
        page = wizard.wait_for(UNINSTALL_CAPTION, "Remove Plakora 2")
        texts = page.texts()
        assert any(t.startswith("No child's album is touched: each account keeps its own") and
                   t.endswith("An album kept in this folder, by an account that could write it, stays here too.")
                   for t in texts), texts
        assert not [c for c in page.controls() if c.visible and c.text.startswith("&Also remove")]
        time.sleep(1)
        xdotool("windowfocus", "--sync", page.window, check=False)
        xdotool("key", "Return")
        wait_until(lambda: not folder.exists(), 30, what="the program folder to go")
        # Its last page says where the albums are and closes it.
        finish = wizard.wait_for(UNINSTALL_CAPTION, "Plakora 2 has been removed")
        assert any("Every child's album stays in their own account, in %APPDATA%\\Plakora 2" in t
                   for t in finish.texts()), finish.texts()
        xdotool("windowfocus", "--sync", finish.window, check=False)
        xdotool("key", "Return")
        installed.settle()
    finally:
        # One left on a page would hold the prefix from the tests after.
        if wizard.windows(UNINSTALL_CAPTION):
            installed.run("wineserver", "-k", check=False)
        uninstaller.wait(timeout=30)

    assert not any(shortcut.exists() for shortcut in installed.shortcuts(everyone=True).values())
    assert installed.uninstall_entry("HKLM") is None
    assert files_below(album) == kept
    assert Path("save2/page01.sav") in kept and Path("options2.dta") in kept


def test_silently_the_uninstaller_for_everyone_keeps_an_album_kept_in_the_program_folder(installed):
    installed.wine(SETUP, "/S", "/AllUsers")
    folder = installed.install_folder(everyone=True)
    # As an account that could write the folder left it.
    (folder / "save2").mkdir()
    (folder / "save2" / "page01.sav").write_bytes(b"\x08\0\0\0PLAKORA2")
    (folder / "options2.dta").write_bytes(b"\x01\0\0\0")
    kept = files_below(folder)
    kept = {name: data for name, data in kept.items() if name.parts[0] in ("save2", "options2.dta")}

    assert installed.wine(folder / "Uninstall.exe", "/S").returncode == 0
    installed.settle()

    assert files_below(folder) == kept
    assert installed.uninstall_entry("HKLM") is None
    shutil.rmtree(folder)


def test_a_silent_install_for_everyone_goes_into_the_folder_given_and_is_updated_and_removed_there(installed):
    folder = installed.unix_path(r"C:\School apps\Plakora 2")
    # As a deployment tool writes it, /D= last and not quoted: Wine would
    # quote an argument with spaces, cmd passes the line as it is.
    setup = "Z:" + str(SETUP).replace("/", "\\")
    installed.wine("cmd", "/c", rf"{setup} /S /AllUsers /D=C:\School apps\Plakora 2")
    assert sorted(p.name for p in folder.iterdir()) == sorted(PROGRAM_FILES)
    assert installed.unix_path(installed.uninstall_entry("HKLM")["InstallLocation"]) == folder
    link = read_shortcut(installed.shortcuts(everyone=True)["start menu"])
    assert installed.unix_path(link["target"]) == folder / "Plakora2.exe"

    # Without a switch or a folder an update goes where the install is.
    installed.wine(SETUP, "/S")
    assert not installed.install_folder(everyone=True).exists()
    assert installed.uninstall_entry("HKCU") is None

    installed.wine(folder / "Uninstall.exe", "/S")
    installed.settle()
    assert not folder.exists()
    assert installed.uninstall_entry("HKLM") is None
    assert not any(shortcut.exists() for shortcut in installed.shortcuts(everyone=True).values())


def what_is_installed(prefix):
    """Every trace either kind of install leaves, with the files' contents."""
    traces = {}
    for everyone, root in [(False, "HKCU"), (True, "HKLM")]:
        folder = prefix.install_folder(everyone)
        traces[root] = {
            "entry": prefix.uninstall_entry(root),
            "files": files_below(folder) if folder.exists() else None,
            "shortcuts": sorted(where for where, path in prefix.shortcuts(everyone).items() if path.exists()),
        }
    return traces


@pytest.mark.parametrize("there, asked", [("/AllUsers", "/CurrentUser"), ("/CurrentUser", "/AllUsers")],
                         ids=["just for me over everyone", "everyone over just for me"])
def test_an_install_of_the_other_kind_is_refused_with_its_exit_code_and_changes_nothing(installed, there, asked):
    installed.wine(SETUP, "/S", there)
    before = what_is_installed(installed)
    refused = installed.wine(SETUP, "/S", asked, check=False)
    assert refused.returncode == REFUSED
    assert what_is_installed(installed) == before

    everyone = there == "/AllUsers"
    installed.wine(installed.install_folder(everyone) / "Uninstall.exe", "/S")
    installed.settle()
    assert installed.uninstall_entry("HKLM" if everyone else "HKCU") is None
