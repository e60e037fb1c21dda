"""What both generators draw with: the system's fonts, emoji pictures from
the colour font, and colour mixing.

The colour emoji font has bitmaps at one size only (109), so every glyph is
rendered there, cut to its ink and scaled with LANCZOS to the size wanted.
"""
from functools import lru_cache

from PIL import Image, ImageDraw, ImageFont, features

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
COMIC_BOLD = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
DEJAVU_CONDENSED = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"

EMOJI_NATIVE_SIZE = 109


# --- colours -------------------------------------------------------------------

def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def lighter(colour, t):
    return mix(colour, (255, 255, 255), t)


def darker(colour, t):
    return mix(colour, (0, 0, 0), t)


def shade(colour, factor):
    """The colour made darker (factor below 1) or lighter (above 1), cut down
    to whole steps rather than rounded."""
    if factor <= 1:
        return tuple(int(c * factor) for c in colour[:3])
    return tuple(int(c + (255 - c) * (factor - 1)) for c in colour[:3])


# --- fonts and emoji -----------------------------------------------------------

@lru_cache(maxsize=None)
def font(path, size):
    return ImageFont.truetype(path, size)


@lru_cache(maxsize=None)
def emoji_native(glyph):
    """The glyph as the font draws it, cut to its ink."""
    if len(glyph) > 1 and not features.check("raqm"):
        # Without complex text layout a joined sequence would come out as
        # its parts side by side.
        raise RuntimeError(f"drawing {glyph!r} needs Pillow with libraqm")
    canvas = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((8, 8), glyph, font=font(EMOJI_FONT, EMOJI_NATIVE_SIZE), embedded_color=True)
    box = canvas.getbbox()
    if box is None:
        raise ValueError(f"the emoji font has no picture for {glyph!r}")
    return canvas.crop(box)


def scaled(picture, scale):
    size = (max(1, round(picture.width * scale)), max(1, round(picture.height * scale)))
    return picture.resize(size, Image.LANCZOS)


def to_longest_side(picture, longest_side):
    return scaled(picture, longest_side / max(picture.size))


def to_fit(picture, box_width, box_height):
    return scaled(picture, min(box_width / picture.width, box_height / picture.height))


def emoji(glyph, longest_side, mirror=False):
    """The glyph as an RGBA picture whose longer side is longest_side pixels."""
    picture = to_longest_side(emoji_native(glyph), longest_side)
    return picture.transpose(Image.FLIP_LEFT_RIGHT) if mirror else picture
