"""The setup program as a parent meets it, under Wine in a prefix of its
own: a silent install just for the user, the files, shortcuts and uninstall
entry it leaves, the installed program started from its shortcut keeping
its album beside itself, a silent uninstall that keeps the album, and an
install again that brings it back.

The tests follow one another through one install, as a family's computer
does; the prefix is made once for the module. The prefix, the shortcuts
and the started program serve the install for everyone too
(test_all_users.py)."""

import os
import re
import shutil
import struct
import subprocess
import tempfile
from pathlib import Path, PureWindowsPath

import pytest

from album import Art, centred, open_album, saved, stick_first_sticker, wait_for_page
from plakora import WINE_RUN, Plakora

SETUP = Path(os.environ.get("PLAKORA_SETUP", Path(__file__).resolve().parents[2] / "build" / "Plakora2-setup.exe"))
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Plakora2"
PROGRAM_FILES = ["Plakora2.exe", "Plakora2.mid", "Licences.txt", "Guide for parents.txt", "data2", "Uninstall.exe",
                 "Uninstall-steps.exe"]
ALBUM = ["save2", "options2.dta"]
DOG = 0
STUCK_AT = (200, 150)


class Prefix:
    """A Wine prefix of the module's own, with a home of its own: Wine links
    the user's desktop folder to $HOME, and winemenubuilder is off, so no
    shortcut reaches the real desktop or menus."""

    def __init__(self, root):
        self.root = root
        self.home = root / "home"
        self.home.mkdir()
        self.environment = {
            "WINEPREFIX": str(root / "prefix"),
            "WINEARCH": "win32",
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
            "HOME": str(self.home),
        }

    def make(self):
        """A copy of the clean prefix the suite keeps (PLAKORA_E2E_PREFIX),
        its user's folders that Wine linked to the real home made folders
        of their own; without one, a new prefix, which takes longer."""
        clean = os.environ.get("PLAKORA_E2E_PREFIX")
        if clean:
            shutil.copytree(clean, self.environment["WINEPREFIX"], symlinks=True)
            for link in self.user_folder().iterdir():
                if link.is_symlink():
                    link.unlink()
                    link.mkdir()
        else:
            self.run("wineboot", "--init", timeout=180)
        self.settle()
        return self

    def run(self, *command, check=True, timeout=120):
        """The command's exit code and output. Wine's server, which the first
        command starts, keeps its output open until it ends a few seconds
        after the last program: read from pipes, every command would wait
        for that too, and start a new server. Files do not wait."""
        environment = {**os.environ, **self.environment}
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.run(command, env=environment, stdout=out, stderr=err, timeout=timeout).returncode
            out.seek(0)
            err.seek(0)
            result = subprocess.CompletedProcess(command, code, out.read().decode(errors="replace"),
                                                 err.read().decode(errors="replace"))
        if check:
            result.check_returncode()
        return result

    def wine(self, *args, **options):
        return self.run(WINE_RUN, *map(str, args), **options)

    def start(self, *args):
        """A command that runs beside the test, as a parent's double click
        starts it: the process, to wait for or end."""
        return subprocess.Popen([WINE_RUN, *map(str, args)], env={**os.environ, **self.environment},
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def settle(self):
        """Waits until every process of the prefix has ended: an uninstaller
        copies itself away and goes on after the first one returns."""
        self.run("wineserver", "-w", timeout=120)

    def unix_path(self, windows):
        path = PureWindowsPath(windows)
        assert path.drive.upper() == "C:", windows
        return Path(self.environment["WINEPREFIX"], "drive_c", *path.parts[1:])

    def windows_path(self, unix):
        """The C: path of a file in the prefix's drive."""
        relative = Path(unix).relative_to(Path(self.environment["WINEPREFIX"], "drive_c"))
        return str(PureWindowsPath("C:\\", *relative.parts))

    def user_folder(self):
        users = [p for p in (Path(self.environment["WINEPREFIX"]) / "drive_c" / "users").iterdir()
                 if p.name != "Public"]
        assert len(users) == 1, users
        return users[0]

    def roaming_folder(self):
        return self.user_folder() / "AppData" / "Roaming"

    def install_folder(self, everyone=False):
        if everyone:
            return Path(self.environment["WINEPREFIX"], "drive_c", "Program Files", "Plakora 2")
        return self.user_folder() / "AppData" / "Local" / "Programs" / "Plakora 2"

    def shortcuts(self, everyone=False):
        """Start menu and desktop, and the guide for parents in the Start
        menu, by name: the user's own, or those every account shows."""
        if everyone:
            menu = Path(self.environment["WINEPREFIX"], "drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu",
                        "Programs")
            desktop = self.user_folder().parent / "Public" / "Desktop"
        else:
            menu = self.roaming_folder() / "Microsoft" / "Windows" / "Start Menu" / "Programs"
            desktop = self.user_folder() / "Desktop"
        return {"start menu": menu / "Plakora 2.lnk", "desktop": desktop / "Plakora 2.lnk",
                "guide": menu / "Plakora 2 guide for parents.lnk"}

    def registry_key(self, key):
        """The values under a registry key by name, or None when there is no
        key. A value may be empty."""
        result = self.wine("reg", "query", key, check=False)
        if result.returncode != 0:
            return None
        return {name: value for name, _, value in
                re.findall(r"^[ \t]+(\S+)[ \t]+(REG_\w+)[ \t]*(.*?)[ \t]*\r?$", result.stdout, re.MULTILINE)}

    def uninstall_entry(self, root="HKCU"):
        """The values under the uninstall key of the user (HKCU) or the
        machine (HKLM), or None when there is no key."""
        return self.registry_key(rf"{root}\{UNINSTALL_KEY}")


def read_shortcut(path):
    """Target, working folder, icon and icon index of a shell link file."""
    data = path.read_bytes()
    assert data[:4] == b"L\0\0\0", "not a shell link"
    flags = struct.unpack_from("<I", data, 0x14)[0]
    icon_index = struct.unpack_from("<i", data, 0x38)[0]
    pos = 0x4C
    if flags & 0x01:  # an item id list
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = None
    if flags & 0x02:  # link info with the local path
        size, _, info_flags, _, base = struct.unpack_from("<5I", data, pos)
        if info_flags & 0x01:
            target = data[pos + base:data.index(b"\0", pos + base)].decode("latin-1")
        pos += size
    strings = {}
    wide = bool(flags & 0x80)
    for bit, name in [(0x04, "name"), (0x08, "relative"), (0x10, "working"), (0x20, "arguments"), (0x40, "icon")]:
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            length = count * (2 if wide else 1)
            # Wine counts the closing zero in.
            strings[name] = data[pos + 2:pos + 2 + length].decode("utf-16-le" if wide else "latin-1").rstrip("\0")
            pos += 2 + length
    return {"target": target, "working": strings.get("working"), "icon": strings.get("icon"),
            "icon_index": icon_index}


class InstalledPlakora(Plakora):
    """The installed program, started as the shell starts a shortcut: its
    target in its working folder."""

    def __init__(self, prefix, shortcut):
        self.prefix = prefix
        self.link = read_shortcut(shortcut)
        super().__init__(prefix.unix_path(self.link["working"]))

    def launch(self, environment):
        return subprocess.Popen(
            [WINE_RUN, str(self.prefix.unix_path(self.link["target"]))],
            cwd=self.prefix.unix_path(self.link["working"]),
            env={**environment, **self.prefix.environment},
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    made = Prefix(tmp_path_factory.mktemp("install")).make()
    # The window probe and the clean-up between tests go to this prefix too.
    kept = {name: os.environ.get(name) for name in made.environment}
    os.environ.update(made.environment)
    yield made
    subprocess.run(["wineserver", "-k"], timeout=30)
    for name, value in kept.items():
        if value is None:
            os.environ.pop(name, None)
        else:
            os.environ[name] = value


@pytest.fixture(scope="module")
def installed(prefix):
    assert SETUP.is_file(), f"{SETUP} is not built"
    # The setup program does its work in its own process: done when it ends.
    # Under Wine it runs as an administrator, who would install for everyone
    # without the switch.
    prefix.wine(SETUP, "/S", "/CurrentUser")
    return prefix


def test_a_silent_install_puts_the_program_in_the_users_local_programs_folder(installed):
    folder = installed.install_folder()
    assert sorted(p.name for p in folder.iterdir()) == sorted(PROGRAM_FILES)
    dist = Path(os.environ.get("PLAKORA_DIST", SETUP.parent / "dist"))
    for name in ["Plakora2.exe", "Plakora2.mid", "Licences.txt"]:
        assert (folder / name).read_bytes() == (dist / name).read_bytes(), name
    assert sorted(p.name for p in (folder / "data2").iterdir()) == sorted(p.name for p in (dist / "data2").iterdir())


@pytest.mark.parametrize("where", ["start menu", "desktop"])
def test_each_shortcut_points_at_the_program_starts_in_the_install_folder_and_shows_its_icon(installed, where):
    shortcut = installed.shortcuts()[where]
    assert shortcut.is_file(), shortcut
    link = read_shortcut(shortcut)
    folder = installed.install_folder()
    assert installed.unix_path(link["target"]) == folder / "Plakora2.exe"
    assert installed.unix_path(link["working"]) == folder
    assert installed.unix_path(link["icon"]) == folder / "Plakora2.exe"
    assert link["icon_index"] == 0


def test_the_start_menu_shows_the_guide_for_parents_installed_beside_the_program(installed):
    link = read_shortcut(installed.shortcuts()["guide"])
    folder = installed.install_folder()
    assert installed.unix_path(link["target"]) == folder / "Guide for parents.txt"
    guide = (folder / "Guide for parents.txt").read_text()
    for subject in ["Ctrl+Z", "Ctrl+Y", "Ctrl+S", "Esc", "Where the album is kept", "Bringing a page back",
                    "Uninstalling"]:
        assert subject in guide, subject


def test_the_uninstall_entry_is_the_users_own_with_name_version_publisher_icon_size_and_command(installed):
    entry = installed.uninstall_entry()
    assert entry is not None, "no uninstall entry in HKCU"
    folder = installed.install_folder()
    assert entry["DisplayName"] == "Plakora 2"
    assert entry["DisplayVersion"] == "2.0"
    assert entry["Publisher"]
    assert installed.unix_path(entry["DisplayIcon"].removesuffix(",0")) == folder / "Plakora2.exe"
    assert installed.unix_path(entry["InstallLocation"]) == folder
    assert installed.unix_path(entry["UninstallString"].strip('"')) == folder / "Uninstall.exe"
    assert entry["QuietUninstallString"].endswith(" /S")
    size = sum(p.stat().st_size for p in folder.rglob("*") if p.is_file()) // 1024
    assert int(entry["EstimatedSize"], 16) == pytest.approx(size, rel=0.05)
    # Nothing of it under the machine's key.
    assert installed.uninstall_entry("HKLM") is None


def test_started_from_its_shortcut_the_program_shows_the_title_and_keeps_a_stuck_sticker_in_its_own_save2(
        installed):
    copy = InstalledPlakora(installed, installed.shortcuts()["start menu"]).start()
    try:
        art = Art(copy)
        open_album(copy, art)
        stick_first_sticker(copy, art, DOG, *STUCK_AT)
        copy.quit()
    finally:
        copy.stop()
    assert saved(copy, 1) == [centred(art, DOG, *STUCK_AT)]
    assert (installed.install_folder() / "options2.dta").is_file()


@pytest.fixture(scope="module")
def kept_album(installed):
    folder = installed.install_folder()
    return {p.relative_to(folder): p.read_bytes() for name in ALBUM for p in [folder / name, *(folder / name).rglob("*")]
            if p.is_file()}


# What saves killed before they ended can leave beside the album.
TEMPORARIES = ["save2/page01.sav.new", "save2/page01.sav.new3", "save2/buy_me.sav.new2", "options2.dta.new",
               "options2.dta.new4"]


def test_a_silent_uninstall_removes_the_program_its_shortcuts_and_any_temporaries_and_keeps_the_album(
        installed, kept_album):
    assert Path("save2/page01.sav") in kept_album and Path("options2.dta") in kept_album
    folder = installed.install_folder()
    for name in TEMPORARIES:
        (folder / name).write_bytes(b"\x08\0\0\0PLAKORA2")
    installed.wine(folder / "Uninstall.exe", "/S")
    installed.settle()
    assert sorted(p.name for p in folder.iterdir()) == sorted(ALBUM)
    left = {p.relative_to(folder): p.read_bytes() for p in folder.rglob("*") if p.is_file()}
    assert left == kept_album
    assert not any(shortcut.exists() for shortcut in installed.shortcuts().values())
    assert installed.uninstall_entry() is None


def test_installing_again_brings_the_same_album_back_and_an_install_over_it_keeps_it(installed, kept_album):
    installed.wine(SETUP, "/S", "/CurrentUser")
    folder = installed.install_folder()
    assert sorted(p.name for p in folder.iterdir()) == sorted(PROGRAM_FILES + ALBUM)
    copy = InstalledPlakora(installed, installed.shortcuts()["desktop"]).start()
    try:
        art = Art(copy)
        open_album(copy, art)
        wait_for_page(copy, art, 1, [centred(art, DOG, *STUCK_AT)])
        copy.quit()
    finally:
        copy.stop()
    # Every hint was already shown: the options are as they were kept.
    assert (folder / "options2.dta").read_bytes() == kept_album[Path("options2.dta")]
    album = {p: p.read_bytes() for p in [folder / "options2.dta", *(folder / "save2").iterdir()]}

    # Over an install that is there, as an update comes: without a switch
    # it goes where that install is, just for the user.
    installed.wine(SETUP, "/S")
    assert installed.uninstall_entry("HKLM") is None
    assert {p: p.read_bytes() for p in album} == album
    assert sorted(p.name for p in folder.iterdir()) == sorted(PROGRAM_FILES + ALBUM + ["log.txt"])
