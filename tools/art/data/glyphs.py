"""Emoji pictures made whole where the font cuts them, and the lettering."""
from functools import lru_cache

from PIL import Image

import common

LETTER_FONT = common.COMIC_BOLD


def letter_font(size):
    return common.font(LETTER_FONT, size)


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
    cloud = common.emoji_native(CLOUD)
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
    picture = common.emoji_native(glyph)
    return _MADE_WHOLE[glyph](picture) if glyph in _MADE_WHOLE else picture


def emoji(glyph, longest_side):
    """The glyph as an RGBA picture whose longer side is longest_side pixels."""
    return common.to_longest_side(_glyph(glyph), longest_side)


def emoji_fit(glyph, box_width, box_height):
    """The glyph scaled to fit inside box_width x box_height."""
    return common.to_fit(_glyph(glyph), box_width, box_height)
