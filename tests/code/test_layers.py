"""The folders are the layers of the program: each one's sources include
only headers of its own folder and of the folders below it, as its library
links them, so no lower layer ever reaches up."""
import re
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/', re.MULTILINE)

# What each folder's library may use besides itself, as its CMakeLists links.
BELOW = {
    "base": set(),
    "files": {"base"},
    "graphics": {"files", "base"},
    "pages": {"graphics", "files", "base"},
    "support": {"pages", "files", "base"},
    "audio": {"base"},
    "view": {"pages", "graphics", "base"},
    "controls": {"pages", "graphics", "files", "base"},
    "app": {"view", "controls", "audio", "support", "pages", "graphics", "files", "base"},
}


def included_folders(folder):
    found = {}
    for source in sorted((ROOT / folder).glob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        for name in INCLUDE.findall(source.read_text()):
            found.setdefault(name, []).append(source.name)
    return found


@pytest.mark.parametrize("folder", sorted(BELOW))
def test_a_folder_includes_only_itself_and_the_folders_below_it(folder):
    allowed = BELOW[folder] | {folder}
    reaching = {name: files for name, files in included_folders(folder).items() if name not in allowed}
    assert not reaching, f"{folder}/ reaches {reaching}"


def test_the_table_of_layers_has_no_cycle_and_base_at_its_foot():
    assert all("base" in below for folder, below in BELOW.items() if folder != "base")
    for folder, below in BELOW.items():
        for lower in below:
            assert folder not in BELOW[lower], (folder, lower)


def test_every_folder_with_sources_is_in_the_table():
    folders = {p.parent.name for p in ROOT.glob("*/*.cpp") if p.parent.name not in ("tests", "tools", "build")}
    assert folders <= set(BELOW), folders - set(BELOW)
