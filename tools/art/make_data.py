#!/usr/bin/env python3
"""Makes the image data files of data2/ and the contact sheets."""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from data import build  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, type=Path, help="the data2 folder to write")
    parser.add_argument("--sheets", required=True, type=Path, help="where the contact sheets go")
    parser.add_argument("--resources", required=True, type=Path, help="the generated resources, for the sheets")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    args.sheets.mkdir(parents=True, exist_ok=True)
    build.make(args.out, args.sheets, args.resources)


if __name__ == "__main__":
    main()
