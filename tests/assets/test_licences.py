"""Licences.txt against the fonts the art generators really open.

Both generators run as the build runs them, with Pillow's font loading
watched (fonts_opened.py), and every font path written in tools/art counts
too, so no list of fonts has to be kept here. For each font Licences.txt must
carry its full name, the copyright notice and licence its own file carries,
and what the copyright file of the Debian package it comes from records:
every copyright line and the full text of every licence.
"""
import email
import os
import re
import subprocess
import sys
import tempfile
from functools import lru_cache
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[2]
DIST = Path(os.environ.get("PLAKORA_DIST", REPO / "build" / "dist"))
ART = REPO / "tools" / "art"
TRACER = Path(__file__).resolve().parent / "fonts_opened.py"
COMMON_LICENCES = Path("/usr/share/common-licenses")

sys.path.insert(0, str(ART))
from data.licences import name_table  # noqa: E402

COPYRIGHT_NAME, FULL_NAME, LICENCE_NAME = 0, 4, 13


def traced(script, arguments, log):
    return subprocess.Popen([sys.executable, "-B", str(TRACER), str(log), str(script), *map(str, arguments)])


def fonts_the_generators_open():
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder)
        runs = [traced(ART / "make_resources.py", ["--out", out / "resources", "--music", out / "song.mid",
                                                   "--sheet", out / "art" / "resources-sheet.png"], out / "res.log"),
                traced(ART / "make_data.py", ["--out", out / "data2", "--sheets", out / "art",
                                              "--resources", out / "resources"], out / "data.log")]
        assert [run.wait(timeout=240) for run in runs] == [0, 0]
        return {line for log in ("res.log", "data.log") for line in (out / log).read_text().splitlines()}


def font_paths_in_the_source():
    written = set()
    for source in ART.rglob("*.py"):
        written |= set(re.findall(r"""["'](/[^"'\s]+\.(?:ttf|otf|ttc|pil))["']""", source.read_text(encoding="utf-8")))
    return written


OPENED = fonts_the_generators_open()
FONTS = sorted(OPENED | font_paths_in_the_source())


def words(text):
    """Text for comparing: a licence copied into the file may be folded
    differently and its rules of dashes drawn longer or shorter."""
    return re.sub(r"-{3,}|={3,}|\s+", "", text)


@lru_cache(maxsize=None)
def licences_file():
    return words((DIST / "Licences.txt").read_text(encoding="utf-8"))


def carried(text):
    return words(text) in licences_file()


def package_of(path):
    found = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)], capture_output=True, text=True)
    assert found.returncode == 0, f"no Debian package installs {path}: {found.stderr}"
    return found.stdout.split(":")[0]


def paragraphs(package):
    text = Path(f"/usr/share/doc/{package}/copyright").read_text(encoding="utf-8")
    return [email.message_from_string(block) for block in re.split(r"\n\s*\n", text.strip())]


def field_lines(value):
    """A folded field's lines after the first; a lone dot stands for an empty line."""
    return ["" if line.strip() == "." else line.strip() for line in value.split("\n")[1:]]


def licence_text(package, name, inline):
    """A licence's full text: its own lines, those of the stand-alone
    paragraph of its name, or the system's copy they point at."""
    text = "\n".join(inline) or next("\n".join(field_lines(p["License"])) for p in paragraphs(package)
                                     if "Files" not in p and p.get("License", "").split("\n")[0].strip() == name)
    pointer = re.search(r"/usr/share/common-licenses/([\w+-]+(?:\.[\w+-]+)*)", text)
    return (COMMON_LICENCES / pointer.group(1)).read_text(encoding="utf-8") if pointer else text


def upstream_records(package):
    """(copyright lines, licence name, licence text) of each part of the
    package's upstream files."""
    for p in paragraphs(package):
        if "Files" not in p or all(pattern.startswith("debian/") for pattern in p["Files"].split()):
            continue
        licence = p["License"].split("\n")
        name = licence[0].strip()
        copyright_lines = [line.strip() for line in p["Copyright"].split("\n") if line.strip()]
        yield copyright_lines, name, licence_text(package, name, field_lines(p["License"]))


def test_the_generators_open_fonts_from_files_only():
    assert len(OPENED) >= 3, OPENED
    assert not [font for font in OPENED if font.startswith("<")], "a font not read from a file has no notice to give"
    assert all(Path(font).is_file() for font in FONTS), FONTS


@pytest.mark.parametrize("font", FONTS, ids=[Path(f).name for f in FONTS])
def test_licences_carry_each_fonts_own_name_notice_and_licence(font):
    names = name_table(font)
    notice, licence = names.get(COPYRIGHT_NAME, ""), names.get(LICENCE_NAME, "")
    assert "Copyright" in notice and licence, f"{font} names no copyright or licence: {names}"
    assert carried(names[FULL_NAME]), names[FULL_NAME]
    missing = [line for line in notice.splitlines() if not carried(line)]
    assert not missing, f"the notice of {names[FULL_NAME]}: {missing}"
    assert carried(licence), f"the licence in {names[FULL_NAME]}'s file"


@pytest.mark.parametrize("font", FONTS, ids=[Path(f).name for f in FONTS])
def test_licences_carry_what_each_fonts_package_records_with_every_licence_in_full(font):
    package = package_of(font)
    records = list(upstream_records(package))
    assert records, f"{package}'s copyright file records nothing of its own"
    for copyright_lines, name, text in records:
        missing = [line for line in copyright_lines if not carried(line)]
        assert not missing, f"{package}: copyright lines {missing}"
        assert len(text) > 400 and carried(text), f"{package}: the text of {name}"


def test_the_watch_sees_a_font_opened_in_each_way_pillow_has(tmp_path):
    font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    script = tmp_path / "draw.py"
    script.write_text("from PIL import Image, ImageDraw, ImageFont\n"
                      f"ImageFont.truetype({font!r}, 12)\n"
                      "ImageDraw.Draw(Image.new('L', (9, 9))).text((0, 0), 'a')\n")
    log = tmp_path / "fonts.log"
    assert traced(script, [], log).wait(timeout=60) == 0
    assert log.read_text().splitlines() == sorted([font, "<Pillow's built-in font>"])
