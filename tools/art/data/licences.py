"""Licences.txt: every font the pictures and lettering are drawn from, who
made it, and every licence it comes under, in full.

The words are the makers' own, taken from where they put them: each font
file's name table (its copyright notice and licence description) and the
copyright file of the Debian package that installs it. A licence the
copyright file only points at in /usr/share/common-licenses is given as that
file's text. The same licence text is printed once, however many fonts come
under it.
"""
import re
import struct
import textwrap
from dataclasses import dataclass
from pathlib import Path

import common

COMMON_LICENCES = Path("/usr/share/common-licenses")


@dataclass(frozen=True)
class Font:
    path: str
    package: str
    home: str
    used_for: str


# Every font the generators open. A font left out here would go out without
# its notice, so the asset tests trace what the generators really open.
FONTS = (
    Font(common.EMOJI_FONT, "fonts-noto-color-emoji", "https://github.com/googlefonts/noto-emoji",
         "The stickers and the pictures on the buttons, screens, cursors and the icon are drawn from its emoji."),
    Font(common.COMIC_BOLD, "fonts-comic-neue", "https://github.com/crozynski/comicneue",
         "The name and the numbers on the title screen, the page numbers and the lettering of the information"
         " screen and the hints are set in it."),
    Font(common.DEJAVU_CONDENSED, "fonts-dejavu-extra", "https://dejavu-fonts.github.io/",
         "The small print of the information screen is set in it."),
    Font(common.DEJAVU, "fonts-dejavu-core", "https://dejavu-fonts.github.io/",
         "The labels of the contact sheet the build makes of its sounds and pictures are set in it."),
)

# Headings for the licences by the names the copyright files give them.
TITLES = {
    "SIL-1.1": "SIL Open Font License, Version 1.1",
    "SIL-OFL-1.1": "SIL Open Font License, Version 1.1",
    "Apache-2.0": "Apache License, Version 2.0",
    "bitstream-vera": "Bitstream Vera Fonts licence",
}

HEADER = """\
Plakora 2: pictures made from other people's work
=================================================

The pictures and the lettering of Plakora 2 are drawn with the fonts below.
For each font: what it is used for, its copyright notice and licence as the
font file carries them, and the copyright record of the Debian package it
comes from. The licence texts follow in full after the fonts.
"""

RULE = "\n" + "-" * 76 + "\n\n"


# --- what the font file says --------------------------------------------------

COPYRIGHT_NAME, FAMILY, FULL_NAME, LICENCE_NAME, TYPOGRAPHIC_FAMILY = 0, 1, 4, 13, 16


def name_table(path):
    """The font's English names by name id: its copyright notice (0), full
    name (4), licence description (13) and so on."""
    data = Path(path).read_bytes()
    tables = struct.unpack_from(">H", data, 4)[0]
    for k in range(tables):
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * k)
        if tag == b"name":
            break
    else:
        raise ValueError(f"{path} has no name table")
    _, count, strings = struct.unpack_from(">HHH", data, offset)
    names = {}
    for k in range(count):
        platform, encoding, language, name, length, at = struct.unpack_from(">6H", data, offset + 6 + 12 * k)
        raw = data[offset + strings + at:offset + strings + at + length]
        if platform == 3 and encoding in (0, 1) and language == 0x409:
            names[name] = raw.decode("utf-16-be")  # Windows, US English: preferred
        elif platform == 1 and encoding == 0 and language == 0:
            names.setdefault(name, raw.decode("mac_roman"))
    return {name: text.replace("\r\n", "\n").strip() for name, text in names.items()}


# --- what the Debian package says ---------------------------------------------

def _paragraphs(text):
    """The copyright file's paragraphs, each a dict of field to its lines
    (the first line after the colon, then the continuation lines)."""
    found = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name].append("" if line.strip() == "." else line[1:].rstrip())
            else:
                name, _, value = line.partition(":")
                fields[name] = [value.strip()]
        found.append(fields)
    return found


def _with_common_licence(body):
    """The text for a licence: a body that only points at the system's copy
    gives way to that copy, word for word."""
    pointer = re.search(r"/usr/share/common-licenses/([\w+-]+(?:\.[\w+-]+)*)", body)
    if pointer and (COMMON_LICENCES / pointer.group(1)).is_file():
        return (COMMON_LICENCES / pointer.group(1)).read_text(encoding="utf-8")
    return body


@dataclass(frozen=True)
class Record:
    files: str
    copyright: tuple
    licence: str  # its name
    text: str


def package_records(package):
    """The copyright file's record of each part of the package's upstream
    files (not its own packaging), with the licence text for each."""
    paragraphs = _paragraphs(Path(f"/usr/share/doc/{package}/copyright").read_text(encoding="utf-8"))
    standalone = {p["License"][0]: "\n".join(p["License"][1:]) for p in paragraphs
                  if "License" in p and "Files" not in p}
    records = []
    for p in paragraphs:
        files = " ".join(p.get("Files", [])).split()
        if not files or all(pattern.startswith("debian/") for pattern in files):
            continue
        name, *body = p["License"]
        text = "\n".join(body).strip() or standalone[name]
        copyright_lines = tuple(line.strip() for line in p["Copyright"] if line.strip())
        records.append(Record(" ".join(files), copyright_lines, name, _with_common_licence(text).strip("\n")))
    return records


# --- the file -----------------------------------------------------------------

def _words(text):
    """The text for comparing: without spacing and the rules drawn with dashes."""
    return re.sub(r"-{3,}|={3,}|\s+", "", text)


class _Texts:
    """The licence texts to print, each once: a text found inside one already
    kept is the same licence (some copies differ only in spacing)."""

    def __init__(self):
        self.kept = []  # [title, body]

    def number(self, title, body):
        words = _words(body)
        for k, (_, kept) in enumerate(self.kept):
            if words in _words(kept):
                return k + 1
            if _words(kept) in words:
                self.kept[k] = [title, body]
                return k + 1
        self.kept.append([title, body])
        return len(self.kept)

    def title(self, number):
        return self.kept[number - 1][0]


def _wrapped(text, indent):
    """A paragraph of plain words folded to the file's width."""
    return textwrap.wrap(text, 76, initial_indent=" " * indent, subsequent_indent=" " * indent,
                         break_long_words=False, break_on_hyphens=False)


def _font_entry(font, texts):
    names = name_table(font.path)
    entry = [names[FULL_NAME]]
    entry += _wrapped(f"{Path(font.path).name} from the Debian package {font.package}, {font.home}", 2)
    entry += _wrapped(font.used_for, 2)
    entry += ["", "  The font file's copyright notice:"]
    entry += ["    " + line for line in names[COPYRIGHT_NAME].splitlines()]
    own = names.get(LICENCE_NAME, "")
    if "\n\n" in own:
        family = names.get(TYPOGRAPHIC_FAMILY, names[FAMILY])
        number = texts.number(f"The licence the {family} font files carry", own)
        entry += [f"  Its licence: text {number} below ({texts.title(number)})."]
    elif own:
        entry += ["  The font file's licence:"] + _wrapped(own, 4)
    entry += ["", "  Its Debian package's copyright record:"]
    for record in package_records(font.package):
        number = texts.number(TITLES[record.licence], record.text)
        entry += [f"    Files: {record.files}", f"    Copyright: {record.copyright[0]}"]
        entry += ["               " + line for line in record.copyright[1:]]
        entry += [f"    Licence: {record.licence}, text {number} below ({texts.title(number)})"]
    return "\n".join(entry) + "\n"


def text():
    texts = _Texts()
    # Twice: the first pass gathers the texts, so that a heading named in an
    # entry is the one its text is finally printed under.
    for font in FONTS:
        _font_entry(font, texts)
    entries = [_font_entry(font, texts) for font in FONTS]
    out = HEADER + RULE + "\n".join(entries)
    for number, (title, body) in enumerate(texts.kept, 1):
        out += RULE + f"Text {number}: {title}\n\n" + body.strip("\n").rstrip() + "\n"
    return out


def write(path):
    path.write_text(text(), encoding="utf-8", newline="\r\n")
