"""Runs a Python script and writes down every font Pillow opens while it runs.

    fonts_opened.py LOG SCRIPT [ARGUMENTS...]

LOG gets one line per font: the file's path, or a <name> in angle brackets
for a font that did not come from a file of its own (Pillow's built-in font,
a font read from memory). The asset tests run the art generators under it,
so a font added anywhere in the pipeline is found without a list to keep.
"""
import os
import runpy
import sys
from pathlib import Path

from PIL import ImageFont


def watch(opened):
    """Makes every way Pillow has of opening a font note what it opened."""
    free_type_init = ImageFont.FreeTypeFont.__init__
    load, load_default = ImageFont.load, ImageFont.load_default

    def free_type(self, font=None, *args, **kwargs):
        opened.add(os.fsdecode(font) if isinstance(font, (str, bytes, os.PathLike)) else f"<{type(font).__name__}>")
        free_type_init(self, font, *args, **kwargs)

    def bitmap(filename):
        opened.add(os.fsdecode(filename))
        return load(filename)

    def built_in(*args, **kwargs):
        opened.add("<Pillow's built-in font>")
        return load_default(*args, **kwargs)

    ImageFont.FreeTypeFont.__init__ = free_type
    ImageFont.load, ImageFont.load_default = bitmap, built_in


def main():
    log, script, *arguments = sys.argv[1:]
    opened = set()
    watch(opened)
    sys.argv = [script, *arguments]
    sys.path.insert(0, str(Path(script).resolve().parent))
    try:
        runpy.run_path(script, run_name="__main__")
    finally:
        Path(log).write_text("".join(f"{font}\n" for font in sorted(opened)), encoding="utf-8")


if __name__ == "__main__":
    main()
