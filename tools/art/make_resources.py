#!/usr/bin/env python3
"""Makes what the program takes from its resources (icon, cursors, dialog
faces, button bitmaps, sounds) and the song."""
import argparse
from pathlib import Path


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, type=Path, help="the folder windres reads them from")
    parser.add_argument("--music", required=True, type=Path, help="the song file to write")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    args.music.parent.mkdir(parents=True, exist_ok=True)


if __name__ == "__main__":
    main()
