"""Emoji pictures and lettering from the system's fonts.

The colour emoji font has bitmaps at one size only (109), so every glyph is
rendered there, cut to its ink and scaled with LANCZOS to the size wanted.
"""
from functools import lru_cache

from PIL import Image, ImageDraw, ImageFont, features

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
LETTER_FONT = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"


@lru_cache(maxsize=None)
def _emoji_font():
    return ImageFont.truetype(EMOJI_FONT, size=109)


@lru_cache(maxsize=None)
def letter_font(size):
    return ImageFont.truetype(LETTER_FONT, size=size)


RAINBOW = "\U0001F308"
FAST_TRAIN = "\U0001F685"
CLOUD = "\u2601"


def _beside_its_mirror(picture):
    """A picture cut off at its right edge, made whole by its mirror image
    joined on at the cut."""
    # The soft last columns of the cut would leave a seam down the middle.
    picture = picture.crop((0, 0, picture.width - 2, picture.height))
    whole = Image.new("RGBA", (2 * picture.width, picture.height), (0, 0, 0, 0))
    whole.alpha_composite(picture, (0, 0))
    whole.alpha_composite(picture.transpose(Image.FLIP_LEFT_RIGHT), (picture.width, 0))
    return whole


def _rainbow(quarter):
    """The whole arch, its feet standing in clouds rather than ending in a
    straight cut."""
    arch = _beside_its_mirror(quarter)
    cloud = _drawn(CLOUD)
    cloud = cloud.resize((round(arch.width * 0.34), round(cloud.height * arch.width * 0.34 / cloud.width)),
                         Image.LANCZOS)
    sink = cloud.height // 2
    whole = Image.new("RGBA", (arch.width, arch.height + sink), (0, 0, 0, 0))
    whole.alpha_composite(arch, (0, 0))
    for x in (0, arch.width - cloud.width):
        whole.alpha_composite(cloud, (x, whole.height - cloud.height))
    return whole


# The font draws these as a piece of something bigger, sliced off by the
# edge of the glyph's box; a sticker shows the whole thing.
_MADE_WHOLE = {RAINBOW: _rainbow, FAST_TRAIN: _beside_its_mirror}


@lru_cache(maxsize=None)
def _glyph(glyph):
    picture = _drawn(glyph)
    return _MADE_WHOLE[glyph](picture) if glyph in _MADE_WHOLE else picture


@lru_cache(maxsize=None)
def _drawn(glyph):
    if len(glyph) > 1 and not features.check("raqm"):
        # Without complex text layout a joined sequence would come out as
        # its parts side by side.
        raise RuntimeError(f"drawing {glyph!r} needs Pillow with libraqm")
    canvas = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    ImageDraw.Draw(canvas).text((8, 8), glyph, font=_emoji_font(), embedded_color=True)
    box = canvas.getbbox()
    if box is None:
        raise ValueError(f"the emoji font has no picture for {glyph!r}")
    return canvas.crop(box)


def emoji(glyph, longest_side):
    """The glyph as an RGBA picture whose longer side is longest_side pixels."""
    picture = _glyph(glyph)
    width, height = picture.size
    scale = longest_side / max(width, height)
    size = (max(1, round(width * scale)), max(1, round(height * scale)))
    return picture.resize(size, Image.LANCZOS)


def emoji_fit(glyph, box_width, box_height):
    """The glyph scaled to fit inside box_width x box_height."""
    picture = _glyph(glyph)
    width, height = picture.size
    scale = min(box_width / width, box_height / height)
    size = (max(1, round(width * scale)), max(1, round(height * scale)))
    return picture.resize(size, Image.LANCZOS)
