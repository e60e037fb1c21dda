"""What a user downloads, read as files: Plakora2.exe's header says what
Windows should make of it, its version resource and the setup program's
name the publisher, and none of the four files a user may download carries
the time of the build or the folder it was built in."""

import os
import struct
from pathlib import Path

import pytest

BUILD = Path(os.environ.get("PLAKORA_BUILD", Path(__file__).resolve().parents[2] / "build"))
DIST = Path(os.environ.get("PLAKORA_DIST", BUILD / "dist"))
SOURCES = Path(__file__).resolve().parents[2]
SHIPPED = {
    "program": DIST / "Plakora2.exe",
    "setup": BUILD / "Plakora2-setup.exe",
    "msi": BUILD / "Plakora2.msi",
    "zip": BUILD / "Plakora2-win32.zip",
}
PUBLISHER = "The Plakora 2 developers"

DYNAMIC_BASE = 0x0040
NX_COMPAT = 0x0100
TERMINAL_SERVER_AWARE = 0x8000


def pe_header(path):
    """The COFF time stamp and the optional header's fields that matter here."""
    data = path.read_bytes()
    assert data[:2] == b"MZ"
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[pe:pe + 4] == b"PE\0\0"
    coff = pe + 4
    optional = coff + 20
    assert struct.unpack_from("<H", data, optional)[0] == 0x10B, "not a 32-bit program"
    return {
        "time": struct.unpack_from("<I", data, coff + 4)[0],
        "subsystem version": struct.unpack_from("<HH", data, optional + 48),
        "subsystem": struct.unpack_from("<H", data, optional + 68)[0],
        "characteristics": struct.unpack_from("<H", data, optional + 70)[0],
    }


def version_value(path, name):
    """A value of the version resource's string table, which keeps each
    name and value in UTF-16, each padded to a 4-byte boundary."""
    data = path.read_bytes()
    key = (name + "\0").encode("utf-16-le")
    at = data.find(key)
    assert at >= 0, f"{path.name} has no {name}"
    start = at + len(key)
    start += (-start) % 4
    end = data.index(b"\0\0", start)
    end += (end - start) % 2
    return data[start:end].decode("utf-16-le")


def source_date_epoch():
    return int((BUILD / "source-date-epoch.txt").read_text())


def test_the_program_is_a_windows_7_gui_program_with_aslr_dep_and_remote_desktop_awareness():
    header = pe_header(SHIPPED["program"])
    assert header["subsystem"] == 2  # Windows GUI
    assert header["subsystem version"] == (6, 1)
    for flag in [DYNAMIC_BASE, NX_COMPAT, TERMINAL_SERVER_AWARE]:
        assert header["characteristics"] & flag, hex(flag)


def test_the_programs_time_stamp_is_the_commits_date_not_the_builds():
    assert source_date_epoch() > 0
    assert pe_header(SHIPPED["program"])["time"] == source_date_epoch()


@pytest.mark.parametrize("shipped", ["program", "setup"])
def test_the_version_resource_names_the_publisher(shipped):
    assert version_value(SHIPPED[shipped], "CompanyName") == PUBLISHER


@pytest.mark.parametrize("shipped", SHIPPED)
def test_no_shipped_file_names_the_folder_it_was_built_in(shipped):
    data = SHIPPED[shipped].read_bytes()
    for folder in {BUILD.resolve(), SOURCES.resolve()}:
        for form in [str(folder), str(folder).replace("/", "\\")]:
            for encoding in ["utf-8", "utf-16-le"]:
                assert form.encode(encoding) not in data, f"{SHIPPED[shipped].name} names {form} ({encoding})"
