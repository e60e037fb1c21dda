"""The album screen's frame: the four bars round the page and the corner pieces.

The whole frame is painted as one 1024 x 768 picture first; the bars are cut
from it, and so is the ground under every button face and the page label, so
a face drawn at its place matches the bar around it pixel for pixel. A band of
one colour runs round the page window; the corner pieces fill the page's
corners with that colour outside a quarter circle, so the page looks rounded.
"""
from functools import lru_cache

from PIL import Image, ImageDraw

from . import draw, layout

BAR_TOP = (72, 158, 236)
BAR_BOTTOM = (46, 118, 214)
DOT = (255, 255, 255)
RIM = (255, 208, 60)
RIM_EDGE = (226, 142, 22)
RIM_WIDTH = 8
MAGENTA = (255, 0, 255)


def _dots(size):
    """White polka dots, two offset rows per period, a soft see-through white."""
    spacing = 44

    def paint(d, s):
        for row, y in enumerate(range(-spacing, size[1] + spacing, spacing // 2)):
            offset = (spacing // 2) if row % 2 else 0
            for x in range(-spacing + offset, size[0] + spacing, spacing):
                r = 5
                d.ellipse([(x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s], fill=255)

    return draw.scaled_mask(draw.mask(size, paint), 0.22)


@lru_cache(maxsize=None)
def screen():
    """The frame as the album screen shows it, page window left black."""
    size = layout.SCREEN
    image = draw.vertical_gradient(size, [(0.0, BAR_TOP), (1.0, BAR_BOTTOM)])
    draw.fill(image, DOT, _dots(size))
    left, top, right, bottom = layout.PAGE
    outer = (left - RIM_WIDTH, top - RIM_WIDTH, right + RIM_WIDTH, bottom + RIM_WIDTH)
    edge = (outer[0] - 2, outer[1] - 2, outer[2] + 2, outer[3] + 2)
    shadow = draw.blurred(draw.rounded_mask(size, (edge[0], edge[1] + 3, edge[2], edge[3] + 3), 14), 3)
    draw.fill(image, draw.darker(BAR_BOTTOM, 0.45), draw.scaled_mask(shadow, 0.55))
    draw.fill(image, RIM_EDGE, draw.rounded_mask(size, edge, 14))
    draw.fill(image, RIM, draw.rounded_mask(size, outer, 12))
    ImageDraw.Draw(image).rectangle([left, top, right - 1, bottom - 1], fill=(0, 0, 0))
    return image


def ground(rect):
    """The frame's pixels under a rectangle (x, y, width, height) of the screen."""
    x, y, width, height = rect
    return screen().crop((x, y, x + width, y + height))


def horizontal_bars():
    """m0006: the top bar above the bottom bar."""
    image = Image.new("RGB", (1024, 180))
    image.paste(ground((0, 0, 1024, 90)), (0, 0))
    image.paste(ground((0, 678, 1024, 90)), (0, 90))
    return image


def side_bars():
    """m0003: the left bar beside the right bar."""
    image = Image.new("RGB", (180, 588))
    image.paste(ground((0, 90, 90, 588)), (0, 0))
    image.paste(ground((934, 90, 90, 588)), (90, 0))
    return image


def corner_pieces():
    """m0002: the four corners side by side, top-left, top-right, bottom-left, bottom-right.

    Each frame is the band's colour outside a quarter circle and magenta
    inside it; the edge is hard because magenta is the program's clear key.
    """
    n = layout.CORNER
    image = Image.new("RGB", (4 * n, n), MAGENTA)
    pixels = image.load()
    centres = ((n, n), (0, n), (n, 0), (0, 0))
    for frame, (cx, cy) in enumerate(centres):
        for y in range(n):
            for x in range(n):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > n * n:
                    pixels[frame * n + x, y] = RIM
    return image
