#!/usr/bin/env python3
"""Makes the picture down the left of the setup program's first and last
pages: the album's name and a few of its stickers on a tall card over the
title screen's stripes, as the BMP the setup program shows (164 x 314, what
the page's picture control measures at 96 dpi; at other sizes the page
stretches it)."""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from PIL import Image, ImageDraw  # noqa: E402

from data import draw, glyphs, titles  # noqa: E402

SIZE = (164, 314)
CARD = (6, 6, SIZE[0] - 6, SIZE[1] - 8)
NAME = "Plakora"
NAME_SIZE = 34
NAME_COLOURS = [(240, 60, 80), (255, 150, 30), (250, 200, 20), (70, 190, 80), (40, 160, 240), (150, 90, 230),
                (245, 95, 180)]
# Glyph, longest side, turn and top-left corner, drawn in this order.
STICKERS = (
    ("\U0001F98B", 34, 14, (18, 104)),   # butterfly
    ("\U0001F420", 32, 10, (112, 122)),  # fish
    ("\U0001F992", 96, -5, (88, 150)),   # giraffe
    ("\U0001F418", 78, 6, (10, 176)),    # elephant
    ("\U0001F33B", 36, 0, (70, 214)),    # sunflower
    ("\U0001F415", 56, -8, (14, 240)),   # dog
    ("\U0001F408", 48, 8, (104, 246)),   # cat
)


def scene(size):
    """The sunny meadow of the title card, stood on end."""
    width, height = size
    image = draw.vertical_gradient(size, [(0, (120, 200, 255)), (0.5, (200, 236, 255)), (1, (200, 236, 255))])
    centre = (width // 2, 236)
    for i, colour in enumerate([(255, 90, 90), (255, 170, 60), (255, 230, 80), (110, 210, 90), (80, 170, 250),
                                (160, 110, 230), (200, 236, 255)]):
        r = 118 - 9 * i
        draw.fill(image, colour, draw.ellipse_mask(size, (centre[0] - r, centre[1] - r, centre[0] + r,
                                                          centre[1] + r)))
    for cx, cy, w in ((120, 96, 40), (36, 150, 34)):
        draw.fill(image, (255, 255, 255), draw.mask(size, lambda d, s, cx=cx, cy=cy, w=w: [
            d.ellipse([(cx + ox - w * rr) * s, (cy + oy - w * rr) * s, (cx + ox + w * rr) * s,
                       (cy + oy + w * rr) * s], fill=255)
            for ox, oy, rr in ((-w * 0.35, 3, 0.28), (0, -3, 0.36), (w * 0.35, 3, 0.28))]))
    draw.fill(image, (140, 214, 90), draw.ellipse_mask(size, (-90, 214, 110, 330)))
    draw.fill(image, (120, 200, 80), draw.ellipse_mask(size, (50, 206, 260, 330)))
    meadow = draw.vertical_gradient((width, height - 250), [(0, (110, 200, 70)), (1, (80, 170, 55))])
    ground = Image.new("RGB", size)
    ground.paste(meadow, (0, 250))
    draw.fill_image(image, ground, draw.mask(size, lambda d, s: d.rounded_rectangle(
        [-30 * s, 250 * s, (width + 30) * s, (height + 40) * s], radius=30 * s, fill=255)))
    return image


def lettering(image, box):
    """The name lettered as on the title screen, at the title's size, and
    brought down into the box: the strokes and shadows keep their weight."""
    size = 84
    font = glyphs.letter_font(size)
    scale = size / NAME_SIZE
    width, height = box[2] - box[0], box[3] - box[1]
    big = image.crop(box).resize((round(width * scale), round(height * scale)), Image.LANCZOS)
    length = sum(font.getlength(letter) - 2 for letter in NAME)
    titles._lettering(big, NAME, round((big.width - length) / 2), size + 12, size, NAME_COLOURS)
    image.paste(big.resize((width, height), Image.LANCZOS), box[:2])


def badge(image, centre, outer):
    """The yellow star with the red 2."""
    star = titles._star(image.size, centre, outer, outer / 2)
    draw.fill(image, (120, 60, 140), draw.scaled_mask(draw.blurred(draw.shifted(star, 1, 2), 1), 0.5))
    draw.fill(image, (255, 255, 255), star)
    draw.fill(image, (255, 200, 0), titles._star(image.size, centre, outer - 4, (outer - 4) / 2))
    font = glyphs.letter_font(round(outer * 1.1))
    for colour, stroke in (((255, 255, 255), 2), ((230, 60, 60), 0)):
        two = Image.new("L", image.size, 0)
        ImageDraw.Draw(two).text(centre, "2", font=font, anchor="mm", fill=255, stroke_width=stroke,
                                 stroke_fill=255)
        draw.fill(image, colour, two)


def picture():
    image = titles.tiled(SIZE, (0, 0))
    shadow = draw.blurred(draw.rounded_mask(SIZE, (CARD[0] + 1, CARD[1] + 3, CARD[2] + 1, CARD[3] + 3), 18), 3)
    draw.fill(image, (170, 110, 40), draw.scaled_mask(shadow, 0.45))
    draw.fill(image, (255, 255, 255), draw.rounded_mask(SIZE, CARD, 18))
    inner = (CARD[0] + 4, CARD[1] + 4, CARD[2] - 4, CARD[3] - 4)
    inside = Image.new("RGB", SIZE)
    inside.paste(scene((inner[2] - inner[0], inner[3] - inner[1])), inner[:2])
    draw.fill_image(image, inside, draw.rounded_mask(SIZE, inner, 14))
    lettering(image, (inner[0], inner[1] + 2, inner[2], inner[1] + 60))
    badge(image, (SIZE[0] // 2, 82), 20)
    for glyph, side, angle, place in STICKERS:
        titles._shadowed(image, titles._sticker(glyph, side, angle), place)
    return image


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, type=Path, help="the BMP to write")
    parser.add_argument("--preview", type=Path, help="the same picture as PNG, for a look")
    args = parser.parse_args()
    args.out.parent.mkdir(parents=True, exist_ok=True)
    made = picture()
    # 24 bits, bottom-up, no compression: what LoadImage reads on every Windows.
    made.save(args.out, format="BMP")
    if args.preview:
        args.preview.parent.mkdir(parents=True, exist_ok=True)
        made.save(args.preview)


if __name__ == "__main__":
    main()
