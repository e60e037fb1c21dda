"""Reads the program's image data files: a bitmap file layout whose type
field holds "P2", a 54-byte header, then 24-bit rows bottom first, each
padded to a multiple of 4 bytes."""

import struct
from pathlib import Path

from PIL import Image

HEADER_SIZE = 54


def read(path):
    """The whole picture as an RGB image, top row first."""
    data = Path(path).read_bytes()
    if data[:2] != b"P2":
        raise ValueError(f"{path}: not an image data file")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _planes, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24 or offset != HEADER_SIZE or height <= 0:
        raise ValueError(f"{path}: not a 24-bit bottom-up picture")
    stride = (3 * width + 3) & ~3
    rows = [data[offset + stride * row:offset + stride * row + 3 * width] for row in range(height)]
    # Bottom row first, blue-green-red: flip both.
    raw = b"".join(reversed(rows))
    return Image.frombytes("RGB", (width, height), raw, "raw", "BGR")


def cell(path, x, y, width, height):
    """One look of a face picture."""
    return read(path).crop((x, y, x + width, y + height))
