"""The title screen: the tiled backdrop and the picture in the middle.

Only the backdrop's top-left 8 x 8 pixels reach the screen, laid side by side
over it, so that square is a seamless tile: soft diagonal stripes that repeat
every 8 pixels in x + y. The picture is drawn opaque over the tiles, so where
it shows no card it repeats the tiles in the phase they have at its place.
"""
import math
from functools import lru_cache

from PIL import Image, ImageChops, ImageDraw

from . import draw, glyphs, layout, stickers

STRIPE_A = (255, 225, 120)
STRIPE_B = (255, 241, 186)


def tile():
    """The 8 x 8 square: a smooth wave across x + y so the stripes have soft edges."""
    n = layout.TILE
    square = Image.new("RGB", (n, n))
    pixels = square.load()
    for y in range(n):
        for x in range(n):
            t = 0.5 + 0.5 * math.cos(2 * math.pi * ((x + y) % n + 0.5) / n)
            pixels[x, y] = draw.mix(STRIPE_B, STRIPE_A, min(1.0, max(0.0, (t - 0.2) / 0.6)))
    return square


def tiled(size, phase):
    """size filled with the tile, its first pixel being tile pixel phase."""
    n = layout.TILE
    square = tile()
    image = Image.new("RGB", (size[0] + 2 * n, size[1] + 2 * n))
    for y in range(0, image.height, n):
        for x in range(0, image.width, n):
            image.paste(square, (x, y))
    px, py = phase[0] % n, phase[1] % n
    return image.crop((px, py, px + size[0], py + size[1]))


def backdrop():
    """m0001: the tile repeated over the whole picture."""
    return tiled(layout.TITLE_SIZE, (0, 0))


def _sticker(glyph, side, angle=0):
    cut = stickers.die_cut(glyph, side, max(3, side // 22))
    if angle:
        cut = cut.rotate(angle, resample=Image.BICUBIC, expand=True)
    return cut


def _shadowed(image, cut, position):
    x, y = position
    shadow = Image.new("L", image.size, 0)
    shadow.paste(cut.getchannel("A"), (x + 3, y + 4))
    draw.fill(image, (40, 70, 40), draw.scaled_mask(draw.blurred(shadow, 2.5), 0.35))
    image.paste(cut, (x, y), cut)


def _lettering(image, text, left, baseline, size, colours):
    font = glyphs.letter_font(size)
    x = left
    for i, letter in enumerate(text):
        y = baseline - size + (-6 if i % 2 else 4)
        layer = Image.new("L", image.size, 0)
        ImageDraw.Draw(layer).text((x, y), letter, font=font, fill=255, stroke_width=7, stroke_fill=255)
        draw.fill(image, (90, 50, 130), draw.scaled_mask(draw.blurred(draw.shifted(layer, 3, 5), 2), 0.5))
        draw.fill(image, (255, 255, 255), layer)
        ink = Image.new("L", image.size, 0)
        ImageDraw.Draw(ink).text((x, y), letter, font=font, fill=255)
        draw.fill(image, colours[i % len(colours)], ink)
        shine = ImageChops.multiply(ink, draw.shifted(ImageChops.invert(ink), 0, 5))
        draw.fill(image, (255, 255, 255), draw.scaled_mask(shine, 0.35))
        x += font.getlength(letter) - 2
    return x


def _star(size, centre, outer, inner):
    cx, cy = centre
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.pi * k / 5 - math.pi / 2
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return draw.mask(size, lambda d, s: (d.polygon([(x * s, y * s) for x, y in points], fill=255),
                                         d.line([(x * s, y * s) for x, y in points + points[:1]],
                                                fill=255, width=6 * s, joint="curve")))


@lru_cache(maxsize=None)
def picture():
    """m0005: a card with a sunny sticker scene and the name, calm where Start sits."""
    size = layout.TITLE_SIZE
    image = tiled(size, layout.TITLE_PICTURE)
    card = (8, 6, size[0] - 8, size[1] - 10)
    shadow = draw.blurred(draw.rounded_mask(size, (card[0] + 2, card[1] + 6, card[2] + 2, card[3] + 6), 40), 5)
    draw.fill(image, (170, 110, 40), draw.scaled_mask(shadow, 0.45))
    draw.fill(image, (255, 255, 255), draw.rounded_mask(size, card, 40))
    inner_box = (card[0] + 7, card[1] + 7, card[2] - 7, card[3] - 7)
    inner = draw.rounded_mask(size, inner_box, 33)

    scene = draw.vertical_gradient(size, [(0, (120, 200, 255)), (0.55, (200, 236, 255)), (1, (200, 236, 255))])
    # Rainbow behind the hills.
    for i, colour in enumerate([(255, 90, 90), (255, 170, 60), (255, 230, 80), (110, 210, 90),
                                (80, 170, 250), (160, 110, 230)]):
        r = 210 - 13 * i
        draw.fill(scene, colour, draw.ellipse_mask(size, (230 - r, 330 - r, 230 + r, 330 + r)))
    r = 210 - 13 * 6
    draw.fill(scene, (200, 236, 255), draw.ellipse_mask(size, (230 - r, 330 - r, 230 + r, 330 + r)))
    for cx, cy, w in ((360, 70, 80), (320, 110, 56), (150, 190, 60)):
        cloud = draw.mask(size, lambda d, s, cx=cx, cy=cy, w=w: [
            d.ellipse([(cx + ox - w * rr) * s, (cy + oy - w * rr) * s, (cx + ox + w * rr) * s, (cy + oy + w * rr) * s],
                      fill=255) for ox, oy, rr in ((-w * 0.35, 4, 0.28), (0, -4, 0.36), (w * 0.35, 4, 0.28))])
        draw.fill(scene, (255, 255, 255), cloud)
    # Two hills and the meadow in front, which stays plain round the Start button.
    draw.fill(scene, (140, 214, 90), draw.ellipse_mask(size, (-120, 300, 300, 560)))
    draw.fill(scene, (120, 200, 80), draw.ellipse_mask(size, (180, 290, 620, 560)))
    meadow = draw.vertical_gradient((size[0], size[1] - 360), [(0, (110, 200, 70)), (1, (80, 170, 55))])
    meadow_mask = draw.mask(size, lambda d, s: d.rounded_rectangle([-40 * s, 360 * s, 500 * s, 600 * s],
                                                                    radius=60 * s, fill=255))
    ground = Image.new("RGB", size)
    ground.paste(meadow, (0, 360))
    draw.fill_image(scene, ground, meadow_mask)
    image.paste(scene, (0, 0), inner)

    for glyph, side, angle, place in (
            ("\U0001F418", 124, 6, (18, 236)), ("\U0001F992", 150, -5, (340, 210)),
            ("\U0001F415", 84, -8, (40, 352)), ("\U0001F408", 76, 8, (318, 352)),
            ("\U0001F680", 78, -20, (356, 18)), ("\U0001F98B", 54, 14, (36, 140)),
            ("\U0001F41E", 40, -10, (220, 300)), ("\U0001F33B", 62, 0, (256, 214)),
            ("\U0001F420", 50, 10, (170, 130))):
        cut = _sticker(glyph, side, angle)
        _shadowed(image, cut, place)

    right = _lettering(image, "Plakora", 42, 122, 84,
                       [(240, 60, 80), (255, 150, 30), (250, 200, 20), (70, 190, 80),
                        (40, 160, 240), (150, 90, 230), (245, 95, 180)])
    badge = (min(right + 48, 410), 84)
    star = _star(size, badge, 44, 22)
    draw.fill(image, (120, 60, 140), draw.scaled_mask(draw.blurred(draw.shifted(star, 3, 4), 2), 0.5))
    draw.fill(image, (255, 255, 255), star)
    draw.fill(image, (255, 200, 0), _star(size, badge, 37, 18))
    font = glyphs.letter_font(50)
    two = Image.new("L", size, 0)
    ImageDraw.Draw(two).text(badge, "2", font=font, anchor="mm", fill=255, stroke_width=3, stroke_fill=255)
    draw.fill(image, (255, 255, 255), two)
    two = Image.new("L", size, 0)
    ImageDraw.Draw(two).text(badge, "2", font=font, anchor="mm", fill=255)
    draw.fill(image, (230, 60, 60), two)
    return image
