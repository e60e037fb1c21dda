#!/usr/bin/env python3
"""Packs the dist folder into Plakora2-win32.zip, under a folder of that
name, the same bytes whenever and wherever it runs: entries in name order,
each dated the commit's time (SOURCE_DATE_EPOCH), with fixed modes and no
owner or extra fields.

    make_zip.py --dist DIR --out Plakora2-win32.zip
"""

import argparse
import os
import sys
import time
import zipfile
from pathlib import Path

TOP = "Plakora2-win32"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()

    # A zip's times are local DOS times from 1980 on: the commit's, as UTC.
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", "0")), 315532800)
    stamp = time.gmtime(epoch)[:6]
    files = sorted(p for p in args.dist.rglob("*") if p.is_file())
    partial = args.out.with_suffix(".zip.part")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path in files:
            entry = zipfile.ZipInfo(f"{TOP}/{path.relative_to(args.dist).as_posix()}", stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            entry.create_system = 0
            archive.writestr(entry, path.read_bytes())
    partial.replace(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
