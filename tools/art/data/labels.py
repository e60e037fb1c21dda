"""The page labels: 26 cells of 196 x 40, cell k naming page k + 1.

A label shows a small picture of its page, the page's number in big friendly
figures, and for the album's three pages a row of dots with the page's own
dot filled in, so a child who cannot read numbers yet still sees where it is.
"""
from PIL import Image, ImageDraw

from . import draw, frame, glyphs, layout

PILL = (3, 2, 193, 37)
NUMBER = (236, 84, 60)
DOT_ON = (255, 170, 20)
DOT_OFF = (200, 212, 230)


def _thumbnail(picture):
    size = (52, 28)
    small = picture.resize(size, Image.LANCZOS)
    rounded = draw.rounded_mask(size, (0, 0, size[0], size[1]), 6)
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    layer.paste(small, (0, 0), rounded)
    return layer


def label(k, backgrounds):
    height = layout.PAGE_LABEL[3]
    image = frame.ground(layout.PAGE_LABEL)
    size = image.size
    shadow = draw.blurred(draw.rounded_mask(size, (PILL[0], PILL[1] + 2, PILL[2], PILL[3] + 2), 17), 1.5)
    draw.fill(image, (20, 40, 90), draw.scaled_mask(shadow, 0.4))
    draw.fill(image, (255, 208, 60), draw.rounded_mask(size, PILL, 17))
    draw.fill(image, (255, 255, 255), draw.rounded_mask(size, (PILL[0] + 3, PILL[1] + 3, PILL[2] - 3, PILL[3] - 3), 14))
    if k < layout.PAGES:
        picture = _thumbnail(backgrounds[f"p{k:04d}"])
    else:
        picture = glyphs.emoji_fit("\U0001F4D6", 40, 28)
    image.paste(picture, (12, (height - picture.height) // 2), picture)
    font = glyphs.letter_font(36)
    ink = Image.new("L", size, 0)
    ImageDraw.Draw(ink).text((100, 20), str(k + 1), font=font, anchor="mm", fill=255)
    draw.fill(image, NUMBER, ink)
    if k < layout.PAGES:
        for i in range(layout.PAGES):
            cx = 142 + 16 * i
            r = 6 if i == k else 4.5
            draw.fill(image, DOT_ON if i == k else DOT_OFF, draw.ellipse_mask(size, (cx - r, 20 - r, cx + r, 20 + r)))
    return image


def page_labels(backgrounds):
    """b0017: the 26 labels one above the other."""
    width, height = layout.PAGE_LABEL[2:]
    image = Image.new("RGB", (width, height * layout.PAGE_LABEL_CELLS))
    for k in range(layout.PAGE_LABEL_CELLS):
        image.paste(label(k, backgrounds), (0, height * k))
    return image
