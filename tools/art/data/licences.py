"""Licences.txt: who made the fonts the pictures are drawn from, and their licences.

The licence texts are taken from the font packages' own copyright files, so
they are word for word what the makers publish.
"""
from pathlib import Path

EMOJI_COPYRIGHT = Path("/usr/share/doc/fonts-noto-color-emoji/copyright")
APACHE = Path("/usr/share/common-licenses/Apache-2.0")

ATTRIBUTION = """\
Plakora 2: pictures made from other people's work
=================================================

The stickers and the pictures on the buttons and screens of Plakora 2 are
drawn from the emoji of Noto Color Emoji:
  Noto Color Emoji, https://github.com/googlefonts/noto-emoji
  Copyright 2013-2017 Google Inc. and Arjen Nienhuis.
  The font is licensed under the SIL Open Font License, Version 1.1; the
  project's tools and image resources under the Apache License, Version 2.0.

The numbers and the name on the title screen are set in Comic Neue:
  Comic Neue, https://github.com/crozynski/comicneue
  Copyright 2014-2016 Craig Rozynski, 2014 Hrant Papazian, 2016 Brandon Schoech.
  Licensed under the SIL Open Font License, Version 1.1.

Both licences follow in full.
"""


def _ofl_text():
    """The OFL paragraph of the emoji package's copyright file, unindented."""
    lines = EMOJI_COPYRIGHT.read_text(encoding="utf-8").splitlines()
    # The last "License:" line of that name starts the stand-alone licence
    # paragraph; the earlier one only names it for the font files.
    start = len(lines) - 1 - lines[::-1].index("License:   SIL-1.1")
    text = []
    for line in lines[start + 1:]:
        if line and not line.startswith(" "):
            break
        text.append("" if line.strip() == "." else line[1:])
    return "\n".join(text).strip() + "\n"


def text():
    rule = "\n" + "-" * 76 + "\n\n"
    return (ATTRIBUTION + rule + "SIL Open Font License, Version 1.1\n\n" + _ofl_text()
            + rule + "Apache License, Version 2.0\n\n" + APACHE.read_text(encoding="utf-8"))


def write(path):
    path.write_text(text(), encoding="utf-8", newline="\r\n")
