"""The Windows Installer package as a school's deployment tool meets it,
under Wine's msiexec in a prefix of its own: a silent install for everyone
into Program Files with the Start menu's shortcuts and the machine's
uninstall entry, the program in a folder no account may write keeping the
account's album in its roaming folder, a silent removal that leaves every
album, an upgrade from a lower version that the test builds, and the
package and the NSIS setup each refused over the other.

The tests follow one another through one computer, as in test_install.py."""

import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

# The module's own prefix comes from the same fixture.
from test_all_users import files_below, keeps_its_album_in_the_roaming_folder, what_is_installed
from test_install import SETUP, prefix, read_shortcut  # noqa: F401

MSI = SETUP.parent / "Plakora2.msi"
ROOT = Path(__file__).resolve().parents[2]
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
INSTALLED_FILES = ["Plakora2.exe", "Plakora2.mid", "Licences.txt", "Guide for parents.txt", "data2"]
SHORTCUTS = {"Plakora 2.lnk": "Plakora2.exe", "Plakora 2 guide for parents.lnk": "Guide for parents.txt"}
# msiexec's code for an install that a launch condition stopped, 1603, as
# Linux passes it on: its low byte.
INSTALL_FAILED = 1603 & 0xFF
OLD_LICENCES = b"Plakora 2, version 1.9.0\r\n"
# The NSIS setup's code for an install refused over another kind.
REFUSED = 2
STUCK_AT = (300, 200)


def msiexec(prefix, *args, check=True):
    return prefix.wine("msiexec", *args, "/qn", check=check)


def msi_entries(prefix):
    """The machine's uninstall entries of Plakora 2 that Windows Installer
    keeps, one key per product code, with their values."""
    keys = prefix.wine("reg", "query", UNINSTALL).stdout.split()
    found = {}
    for key in (k for k in keys if re.search(r"\\\{[0-9A-F-]{36}\}$", k)):
        entry = prefix.registry_key(key)
        if entry.get("DisplayName") == "Plakora 2":
            found[key.rsplit("\\", 1)[1]] = entry
    return found


def start_menu(prefix):
    """Where the package's shortcuts are. Windows Installer puts them in
    every account's Start menu for a package installed for everyone; Wine's
    puts them in the menu of the account that installs it."""
    return prefix.shortcuts()["start menu"].parent


def lower_version(tmp_path, dist):
    """The package as an older version was: 1.9.0, with its own licences
    file, built from the same script with the same upgrade code."""
    old_dist = tmp_path / "dist-1.9.0"
    shutil.copytree(dist, old_dist)
    (old_dist / "Licences.txt").write_bytes(OLD_LICENCES)
    upgrade_code = re.search(r"set\(PLAKORA_MSI_UPGRADE_CODE (\S+)\)",
                             (ROOT / "cmake" / "Packages.cmake").read_text())[1]
    package = tmp_path / "Plakora2-1.9.0.msi"
    subprocess.run([sys.executable, "-B", ROOT / "tools" / "installer" / "make_msi.py", "--dist", old_dist,
                    "--icon", SETUP.parent / "generated" / "resources" / "Plakora2.ico",
                    "--upgrade-code", upgrade_code, "--version", "1.9.0", "--out", package,
                    "--work", tmp_path / "msi-1.9.0"], check=True, capture_output=True)
    return package


@pytest.fixture(scope="module")
def dist():
    return Path(os.environ.get("PLAKORA_DIST", SETUP.parent / "dist"))


@pytest.fixture(scope="module")
def installed(prefix):
    assert MSI.is_file(), f"{MSI} is not built"
    msiexec(prefix, "/i", MSI)
    return prefix


def test_a_silent_install_puts_the_program_and_the_guide_in_program_files(installed, dist):
    folder = installed.install_folder(everyone=True)
    assert sorted(p.name for p in folder.iterdir()) == sorted(INSTALLED_FILES)
    for name in INSTALLED_FILES[:-1]:
        assert (folder / name).read_bytes() == (dist / name).read_bytes(), name
    assert files_below(folder / "data2") == files_below(dist / "data2")
    assert not installed.install_folder().exists()


@pytest.mark.parametrize("shortcut", SHORTCUTS)
def test_each_start_menu_shortcut_opens_its_file_in_the_program_folder(installed, shortcut):
    link = read_shortcut(start_menu(installed) / shortcut)
    folder = installed.install_folder(everyone=True)
    assert installed.unix_path(link["target"]) == folder / SHORTCUTS[shortcut]
    assert installed.unix_path(link["working"]) == folder


def test_the_uninstall_entry_is_the_machines_with_publisher_version_icon_size_and_a_quiet_removal(installed):
    entries = msi_entries(installed)
    assert len(entries) == 1, entries
    code, entry = next(iter(entries.items()))
    folder = installed.install_folder(everyone=True)
    assert entry["Publisher"] == "The Plakora 2 developers"
    assert entry["DisplayVersion"] == "2.0.0"
    assert installed.unix_path(entry["DisplayIcon"].removesuffix(",0")) == folder / "Plakora2.exe"
    assert installed.unix_path(entry["InstallLocation"]) == folder
    # Windows Installer keeps the size as EstimatedSize; Wine's shows the
    # package's own figure as Size.
    size = int(entry["EstimatedSize"], 16) or int(entry["Size"])
    assert size == pytest.approx(sum(p.stat().st_size for p in folder.rglob("*") if p.is_file()) // 1024, rel=0.05)
    assert entry["UninstallString"].lower() == f"msiexec.exe /x{code}".lower()
    # Not the NSIS setup's entry, nor any account's.
    assert installed.uninstall_entry("HKLM") is None and installed.uninstall_entry("HKCU") is None


def test_started_by_an_account_that_may_not_write_program_files_the_album_is_kept_in_appdata(installed):
    shortcut = start_menu(installed) / "Plakora 2.lnk"
    keeps_its_album_in_the_roaming_folder(installed, shortcut, shortcut, STUCK_AT)


def test_a_silent_removal_takes_the_program_and_its_shortcuts_and_leaves_every_album(installed):
    roaming = installed.roaming_folder() / "Plakora 2"
    assert (roaming / "save2" / "page01.sav").is_file()
    kept = files_below(roaming)
    # An account that could write Program Files kept its album there.
    folder = installed.install_folder(everyone=True)
    (folder / "save2").mkdir()
    (folder / "save2" / "page01.sav").write_bytes((roaming / "save2" / "page01.sav").read_bytes())
    (folder / "options2.dta").write_bytes((roaming / "options2.dta").read_bytes())
    kept_beside = files_below(folder / "save2"), (folder / "options2.dta").read_bytes()

    (code,) = msi_entries(installed)
    msiexec(installed, "/x", code)
    installed.settle()

    assert msi_entries(installed) == {}
    assert not any((start_menu(installed) / shortcut).exists() for shortcut in SHORTCUTS)
    assert sorted(p.name for p in folder.iterdir()) == ["options2.dta", "save2"]
    assert (files_below(folder / "save2"), (folder / "options2.dta").read_bytes()) == kept_beside
    assert files_below(roaming) == kept
    shutil.rmtree(folder)


def test_a_newer_version_replaces_an_older_one_and_keeps_the_album_and_the_older_is_refused_over_it(
        installed, dist, tmp_path):
    older = lower_version(tmp_path, dist)
    msiexec(installed, "/i", older)
    folder = installed.install_folder(everyone=True)
    assert (folder / "Licences.txt").read_bytes() == OLD_LICENCES
    assert [e["DisplayVersion"] for e in msi_entries(installed).values()] == ["1.9.0"]
    roaming = installed.roaming_folder() / "Plakora 2"
    kept = files_below(roaming)

    msiexec(installed, "/i", MSI)

    assert [e["DisplayVersion"] for e in msi_entries(installed).values()] == ["2.0.0"]
    assert sorted(p.name for p in folder.iterdir()) == sorted(INSTALLED_FILES)
    assert (folder / "Licences.txt").read_bytes() == (dist / "Licences.txt").read_bytes()
    assert (folder / "Plakora2.exe").read_bytes() == (dist / "Plakora2.exe").read_bytes()
    assert files_below(roaming) == kept

    assert msiexec(installed, "/i", older, check=False).returncode == INSTALL_FAILED
    assert [e["DisplayVersion"] for e in msi_entries(installed).values()] == ["2.0.0"]
    assert (folder / "Licences.txt").read_bytes() == (dist / "Licences.txt").read_bytes()


@pytest.mark.parametrize("switch", ["/AllUsers", "/CurrentUser", None])
def test_the_nsis_setup_refuses_to_install_over_the_package_and_changes_nothing(installed, switch):
    assert len(msi_entries(installed)) == 1
    before = what_is_installed(installed), files_below(installed.install_folder(everyone=True))
    refused = installed.wine(SETUP, "/S", *([switch] if switch else []), check=False)
    assert refused.returncode == REFUSED
    assert (what_is_installed(installed), files_below(installed.install_folder(everyone=True))) == before
    assert len(msi_entries(installed)) == 1


@pytest.mark.parametrize("kind", ["/AllUsers", "/CurrentUser"])
def test_the_package_refuses_to_install_over_either_kind_of_nsis_install_and_changes_nothing(installed, kind):
    for code in msi_entries(installed):
        msiexec(installed, "/x", code)
    installed.settle()
    installed.wine(SETUP, "/S", kind)
    before = what_is_installed(installed)

    assert msiexec(installed, "/i", MSI, check=False).returncode == INSTALL_FAILED
    assert msi_entries(installed) == {}
    assert what_is_installed(installed) == before

    everyone = kind == "/AllUsers"
    installed.wine(installed.install_folder(everyone) / "Uninstall.exe", "/S")
    installed.settle()
