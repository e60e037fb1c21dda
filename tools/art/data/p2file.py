"""The program's image data file: a bitmap file layout whose type field is "P2".

The pictures are stored as 24-bit uncompressed rows, bottom row first, right
after the 14-byte file header and the 40-byte info header, each row padded to a
multiple of 4 bytes. That is the narrow form both of the program's image
readers accept.
"""
import struct

HEADER_SIZE = 14 + 40


def row_stride(width):
    return (3 * width + 3) & ~3


def encode(image):
    """The file's bytes for an RGB picture."""
    image = image.convert("RGB")
    width, height = image.size
    stride = row_stride(width)
    pixel_bytes = stride * height
    header = struct.pack("<2sIHHI", b"P2", HEADER_SIZE + pixel_bytes, 0, 0, HEADER_SIZE)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, pixel_bytes, 2835, 2835, 0, 0)
    # Pillow's raw "BGR" packer writes blue, green, red; asking for the row
    # stride and a negative orientation gives padded rows bottom first.
    pixels = image.tobytes("raw", "BGR", stride, -1)
    return header + info + pixels


def write(path, image):
    path.write_bytes(encode(image))
