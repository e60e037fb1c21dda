"""The table of the album's buttons and keys (tools/art/data/furniture.py) is
refused by the build, before anything is compiled from it, where the program
could not show it: a set without its tab or with a sticker short, two rows
with one command number, a key, a sound or cells it does not know."""
import dataclasses
import sys
from pathlib import Path

import pytest

ART = Path(__file__).resolve().parents[2] / "tools" / "art"
sys.path.insert(0, str(ART))

import make_furniture  # noqa: E402
from data import furniture, sets  # noqa: E402


def test_the_table_as_it_stands_is_taken():
    make_furniture.check()
    make_furniture.ids_header()
    make_furniture.table_header()


def _extra_set():
    return sets.SETS + (sets.SETS[0],)


def _short_set():
    first = sets.SETS[0]
    return (dataclasses.replace(first, stickers=first.stickers[:-1]),) + sets.SETS[1:]


def _shared_number():
    return (dataclasses.replace(furniture.TOOLS[0], command=furniture.TOOLS[1].command),) + furniture.TOOLS[1:]


def _with(field, value):
    return (dataclasses.replace(furniture.TOOLS[0], **{field: value}),) + furniture.TOOLS[1:]


@pytest.mark.parametrize("module, name, value", [
    (sets, "SETS", _extra_set()),
    (sets, "SETS", _short_set()),
    (furniture, "BUTTONS", (furniture.START,) + _shared_number() + furniture.TABS + furniture.PALETTE),
    (furniture, "BUTTONS", (furniture.START,) + _with("sound", "bark") + furniture.TABS + furniture.PALETTE),
    (furniture, "BUTTONS", (furniture.START,) + _with("cells", "round") + furniture.TABS + furniture.PALETTE),
    (furniture, "BUTTONS", (furniture.START,) + _with("repeat", "often") + furniture.TABS + furniture.PALETTE),
], ids=["a set without its tab", "a set a sticker short", "two rows with one number", "an unknown sound",
        "unknown cells", "an unknown repeat"])
def test_a_table_the_program_could_not_show_is_refused(monkeypatch, module, name, value):
    monkeypatch.setattr(module, name, value)
    with pytest.raises(SystemExit):
        make_furniture.check()


@pytest.mark.parametrize("key", ["Ctrl+Meta+Z", "Home", "Ctrl+"])
def test_a_key_with_no_virtual_key_code_or_modifier_is_refused(key):
    with pytest.raises(ValueError):
        make_furniture.parse_key(key)

