"""Small drawing helpers: colours, gradients and smooth masks.

Shapes are drawn four times too big and shrunk, which gives clean soft edges
without any per-pixel work in Python.
"""
from PIL import Image, ImageChops, ImageDraw, ImageFilter

# The colour mixing is the resource generator's too.
from common import darker, lighter, mix  # noqa: F401

SUPER = 4


def vertical_gradient(size, stops):
    """A top-to-bottom blend through stops: a list of (position 0..1, colour)."""
    width, height = size
    column = Image.new("RGB", (1, height))
    pixels = column.load()
    for y in range(height):
        t = y / max(1, height - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                pixels[0, y] = mix(c0, c1, (t - p0) / max(1e-9, p1 - p0))
                break
        else:
            pixels[0, y] = stops[-1][1] if t > stops[-1][0] else stops[0][1]
    return column.resize((width, height), Image.NEAREST)


def mask(size, paint):
    """A smooth 'L' mask; paint(draw, s) draws in white with coordinates times s."""
    big = Image.new("L", (size[0] * SUPER, size[1] * SUPER), 0)
    paint(ImageDraw.Draw(big), SUPER)
    return big.resize(size, Image.BOX)


def scaled(box, s):
    return [round(v * s) for v in box]


def rounded_mask(size, box, radius):
    return mask(size, lambda d, s: d.rounded_rectangle(scaled(box, s), radius=radius * s, fill=255))


def ellipse_mask(size, box):
    return mask(size, lambda d, s: d.ellipse(scaled(box, s), fill=255))


def polygon_mask(size, points):
    return mask(size, lambda d, s: d.polygon([(x * s, y * s) for x, y in points], fill=255))


def shifted(m, dx, dy):
    out = Image.new("L", m.size, 0)
    out.paste(m, (dx, dy))
    return out


def blurred(m, radius):
    return m.filter(ImageFilter.GaussianBlur(radius))


def scaled_mask(m, factor):
    return m.point(lambda v: round(v * factor))


def minus(a, b):
    return ImageChops.subtract(a, b)


def fill(image, colour, m):
    image.paste(colour, (0, 0), m)


def fill_image(image, source, m):
    image.paste(source, (0, 0), m)


def mirrored(picture):
    return picture.transpose(Image.FLIP_LEFT_RIGHT)
