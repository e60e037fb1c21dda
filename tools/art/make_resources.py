#!/usr/bin/env python3
"""Makes what the program takes from its resources (icon, cursors, dialog
faces, button bitmaps, sounds) and the song."""
import argparse
from pathlib import Path

from res import dialogs, icons, sheet, song, sounds


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, type=Path, help="the folder windres reads them from")
    parser.add_argument("--music", required=True, type=Path, help="the song file to write")
    parser.add_argument("--sheet", type=Path, help="a contact sheet of everything made, as PNG")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    args.music.parent.mkdir(parents=True, exist_ok=True)

    icon_pictures, cursor_pictures = icons.write_all(args.out)
    pictures = dialogs.write_all(args.out)
    made_sounds = sounds.write_all(args.out)
    song.write(args.music)
    if args.sheet:
        args.sheet.parent.mkdir(parents=True, exist_ok=True)
        sheet.make(pictures, icon_pictures, cursor_pictures, made_sounds, args.sheet)


if __name__ == "__main__":
    main()
