"""Shared drawing helpers: the house colours, emoji stickers and the
anti-aliased shapes every picture is built from.

Pictures are drawn at a multiple of their final size and scaled down, which is
the simplest way to get smooth edges out of Pillow's drawing primitives."""
from PIL import Image, ImageFilter

# The fonts, emoji and colour mixing are the data generator's too.
from common import COMIC_BOLD, DEJAVU, DEJAVU_CONDENSED, emoji, font, mix, shade  # noqa: F401

SKY = (79, 195, 247)
SUN = (255, 214, 92)
GRASS = (124, 207, 90)
CORAL = (255, 122, 107)
PURPLE = (156, 106, 222)
WHITE = (255, 255, 255)
CREAM = (255, 250, 236)
INK = (38, 50, 92)

def outline(picture, width, colour):
    """The picture on a solid silhouette grown by width pixels all round: the
    white die-cut edge of a sticker, or the dark edge that keeps a cursor
    visible on any page."""
    pad = width + 2
    alpha = Image.new("L", (picture.width + 2 * pad, picture.height + 2 * pad), 0)
    alpha.paste(picture.getchannel("A"), (pad, pad))
    grown = alpha.point(lambda a: 255 if a > 24 else 0)
    grown = grown.filter(ImageFilter.MaxFilter(2 * width + 1)).filter(ImageFilter.GaussianBlur(0.7))
    result = Image.new("RGBA", grown.size, colour + (0,))
    result.putalpha(grown)
    result.alpha_composite(picture, (pad, pad))
    return result


def shadow_of(picture, blur, opacity=90):
    alpha = picture.getchannel("A").point(lambda a: a * opacity // 255)
    pad = blur * 2
    canvas = Image.new("L", (picture.width + 2 * pad, picture.height + 2 * pad), 0)
    canvas.paste(alpha, (pad, pad))
    canvas = canvas.filter(ImageFilter.GaussianBlur(blur))
    result = Image.new("RGBA", canvas.size, (20, 30, 60, 0))
    result.putalpha(canvas)
    return result, pad


def sticker(char, size, border=None, mirror=False, tilt=0):
    """An emoji made into a sticker: a white die-cut edge, optionally tilted."""
    border = border if border is not None else max(2, size // 16)
    picture = outline(emoji(char, size, mirror), border, WHITE)
    if tilt:
        picture = picture.rotate(tilt, resample=Image.BICUBIC, expand=True)
    return picture


def place(canvas, picture, centre, shadow=0, offset=(0, 0)):
    """Composites picture centred at centre, with a soft drop shadow if asked."""
    x = int(round(centre[0] - picture.width / 2))
    y = int(round(centre[1] - picture.height / 2))
    if shadow:
        soft, pad = shadow_of(picture, shadow)
        dx, dy = offset if offset != (0, 0) else (shadow // 2, shadow)
        canvas.alpha_composite(soft, (x - pad + dx, y - pad + dy))
    canvas.alpha_composite(picture, (x, y))


def rounded(draw, box, radius, fill, outline_colour=None, width=0):
    draw.rounded_rectangle(box, radius=radius, fill=fill, outline=outline_colour, width=width)


def downscale(picture, size):
    return picture.resize(size, Image.LANCZOS)


def save_bmp(picture, path):
    """A 24-bit uncompressed BMP, the form the dialogs load as a bitmap resource."""
    picture.convert("RGB").save(path, format="BMP")


def layer(size, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", size, colour)

