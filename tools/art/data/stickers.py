"""Stickers: emoji pictures cut out with a white border and a thin dark
outline round it, on the magenta key.

The program draws a sticker by leaving out every pixel that is exactly magenta,
so the cut must be hard: the picture's soft edge is laid over the white
border, the border's own edge is a hard step, and magenta is put only where
nothing of the sticker is. No pixel of the picture may come near magenta, or
it would look like a stray hole or a pink fringe.

The white border stands a sticker off a dark ground and the outline off a
pale one (a white cloud, a pale face), so every sticker shows on every page.
"""
from PIL import Image, ImageChops, ImageFilter

from . import glyphs
from .sets import SIZES

MAGENTA = (255, 0, 255)
BORDER_WHITE = (255, 255, 255)
# The line outside the white border. Dark, so a white sticker keeps its shape
# on a white cloud; on the night sky it sinks away and the white shows. Its
# luminance is set so that one of the two stands off any ground at least 3:1.
OUTLINE = (54, 62, 94)
# Glyph pixels at least this opaque are the picture; the border grows round them.
VISIBLE = 110
# Fainter pixels round the picture's edge only tint the border.
FAINT = 96

_PLUS = ImageFilter.Kernel((3, 3), [0, 1, 0, 1, 1, 1, 0, 1, 0], scale=1)


def _dilate(mask, radius):
    """Grows a hard mask by radius pixels with an octagonal pen."""
    for step in range(radius):
        mask = mask.filter(ImageFilter.MaxFilter(3) if step % 2 == 0 else _PLUS)
    return mask


def _hard(mask, threshold):
    return mask.point(lambda v: 255 if v >= threshold else 0)


def keep_off_magenta(image):
    """Moves every near-magenta pixel away from the key colour (RGB in, RGB out)."""
    red, green, blue = image.split()
    near = ImageChops.multiply(
        ImageChops.multiply(red.point(lambda v: 255 if v >= 190 else 0),
                            green.point(lambda v: 255 if v <= 72 else 0)),
        blue.point(lambda v: 255 if v >= 190 else 0))
    if near.getbbox() is None:
        return image
    green = Image.composite(green.point(lambda v: max(v, 80)), green, near)
    return Image.merge("RGB", (red, green, blue))


def _without_haze(picture):
    """The picture without the faint glow and shadow some glyphs carry: over
    the white border they would show as a grey fringe, and the border would
    grow round them instead of round the picture. The soft edge of the
    picture itself stays."""
    alpha = picture.getchannel("A")
    keep = ImageChops.multiply(_dilate(_hard(alpha, VISIBLE), 1), _hard(alpha, FAINT))
    picture = picture.copy()
    picture.putalpha(ImageChops.multiply(alpha, keep))
    return picture


def die_cut(glyph, longest_side, border):
    """The glyph with a white border of about border pixels and the outline
    round it, as RGBA whose longer side is longest_side.

    The alpha is hard (0 or 255); the result has one clear pixel all round.
    """
    margin = border + 3
    picture = _without_haze(glyphs.emoji(glyph, longest_side - 2 * margin))
    size = (picture.width + 2 * margin, picture.height + 2 * margin)
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    layer.paste(picture, (margin, margin))
    ink = _hard(layer.getchannel("A"), VISIBLE)
    grown = _dilate(ink, border)
    # The blur rounds the border's corners; it must not thin it at a spike.
    white = ImageChops.lighter(_hard(grown.filter(ImageFilter.GaussianBlur(1.0)), 110), grown)
    # Room for the outline and the clear frame outside it, whatever the blur did.
    frame = Image.new("L", size, 0)
    frame.paste(255, (2, 2, size[0] - 2, size[1] - 2))
    white = ImageChops.multiply(white, frame)
    cut = white.filter(ImageFilter.MaxFilter(3))
    # The outline is one pixel thick everywhere: a pixel it would wall in
    # (in a notch of the border) is white.
    outline = ImageChops.multiply(cut, ImageChops.invert(cut).filter(ImageFilter.MaxFilter(3)))
    body = Image.new("RGB", size, BORDER_WHITE)
    body.paste(OUTLINE, mask=outline)
    body.paste(picture.convert("RGB"), (margin, margin), picture)
    body = keep_off_magenta(body)
    result = body.convert("RGBA")
    result.putalpha(cut)
    return result


def border_for(longest_side):
    return max(4, round(longest_side / 26))


def sticker_rgba(sticker):
    side = SIZES[sticker.size]
    return die_cut(sticker.glyph, side, border_for(side))


def sticker_image(sticker):
    """The sticker as the program stores it: RGB with magenta where it is clear."""
    cut = sticker_rgba(sticker)
    picture = Image.new("RGB", cut.size, MAGENTA)
    picture.paste(cut.convert("RGB"), (0, 0), cut.getchannel("A"))
    return picture
