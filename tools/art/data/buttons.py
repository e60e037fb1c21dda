"""Button faces: the palette buttons, the set tabs, the tool buttons and Start.

Every face is a rounded, raised button painted over the exact ground it is
drawn on (the frame or the title picture). Its looks: released (raised on a
lip, with a shadow), hover (lighter, with a warm glow), pressed (sunk flat
and darker, picture moved down and right by 2 pixels) and chosen (released
with a thick yellow ring).
"""
from dataclasses import dataclass

from PIL import Image, ImageChops

from . import draw, frame, furniture, glyphs, layout, sets, stickers

RELEASED, HOVER, PRESSED, CHOSEN = range(4)

OUTLINE = (255, 255, 255)
GLOW = (255, 246, 170)
RING = (255, 214, 0)
RING_EDGE = (232, 72, 40)
SHADOW = (20, 40, 90)
RIM_WIDTH = 3


@dataclass(frozen=True)
class Shape:
    box: tuple  # the raised body inside the cell: left, top, right, bottom
    radius: int
    lip: int = 3


def _grow(box, n):
    return (box[0] - n, box[1] - n, box[2] + n, box[3] + n)


def _down(box, n):
    return (box[0], box[1] + n, box[2], box[3] + n)


def _with_lip(box, lip):
    return (box[0], box[1], box[2], box[3] + lip)


def face(ground, shape, colour, icon, state, rim=None):
    """One cell: ground is the RGB picture under it, icon an RGBA layer of the cell's size.

    A rim colour draws a ring just inside the white outline, for a body whose
    own colour would melt into the frame.
    """
    image = ground.copy()
    size = image.size
    sunk = state == PRESSED
    lip = 1 if sunk else shape.lip
    body_box = _down(shape.box, shape.lip - 1) if sunk else shape.box
    whole = _with_lip(body_box, lip)
    r = shape.radius

    if state == HOVER:
        glow = draw.blurred(draw.rounded_mask(size, _grow(whole, 3), r + 3), 2.5)
        draw.fill(image, GLOW, ImageChops.add(glow, glow))
    if state == CHOSEN:
        draw.fill(image, RING_EDGE, draw.rounded_mask(size, _grow(whole, 6), r + 6))
        draw.fill(image, RING, draw.rounded_mask(size, _grow(whole, 5), r + 5))
    elif not sunk:
        shadow = draw.blurred(draw.rounded_mask(size, _down(_grow(whole, 1), 2), r + 1), 1.6)
        draw.fill(image, SHADOW, draw.scaled_mask(shadow, 0.45))

    draw.fill(image, OUTLINE, draw.rounded_mask(size, _grow(whole, 2), r + 2))
    draw.fill(image, draw.darker(colour, 0.32), draw.rounded_mask(size, whole, r))

    body = draw.rounded_mask(size, body_box, r)
    if state == HOVER:
        top, bottom = draw.lighter(colour, 0.55), draw.lighter(colour, 0.2)
    elif sunk:
        top, bottom = draw.darker(colour, 0.28), draw.darker(colour, 0.08)
    else:
        top, bottom = draw.lighter(colour, 0.32), colour
    gradient = draw.vertical_gradient((size[0], body_box[3] - body_box[1]), [(0, top), (1, bottom)])
    shade = Image.new("RGB", size, bottom)
    shade.paste(gradient, (0, body_box[1]))
    draw.fill_image(image, shade, body)

    if rim is not None:
        ring = draw.minus(draw.rounded_mask(size, whole, r), draw.rounded_mask(size, _grow(whole, -RIM_WIDTH), r - RIM_WIDTH))
        draw.fill(image, rim, ring)

    if sunk:
        inner = ImageChops.multiply(draw.blurred(draw.minus(body, draw.shifted(body, 1, 3)), 1.2), body)
        draw.fill(image, draw.darker(colour, 0.6), draw.scaled_mask(inner, 0.8))
    else:
        x0, y0, x1, y1 = body_box
        gloss = draw.ellipse_mask(size, (x0 + 4, y0 + 2, x1 - 4, y0 + (y1 - y0) * 0.5))
        gloss = ImageChops.multiply(gloss, body)
        draw.fill(image, (255, 255, 255), draw.scaled_mask(gloss, 0.35 if state != HOVER else 0.5))

    dx, dy = (2, 2) if sunk else (0, 0)
    image.paste(icon, (dx, dy), icon)
    return image


def icon_layer(size, *pictures):
    """An RGBA layer holding pictures, each (RGBA picture, centre)."""
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    for picture, centre in pictures:
        x = round(centre[0] - picture.width / 2)
        y = round(centre[1] - picture.height / 2)
        layer.alpha_composite(picture, (x, y))
    return layer


def _centre(box, dy=0):
    return ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2 + dy)


def stack(cells, vertical):
    width, height = cells[0].size
    size = (width, height * len(cells)) if vertical else (width * len(cells), height)
    image = Image.new("RGB", size)
    for i, cell in enumerate(cells):
        image.paste(cell, (0, i * height) if vertical else (i * width, 0))
    return image


def sunk_and_ringed(ground, shape, colour, icon, rim=None):
    """The pressed look of a button that stays down: sunk, inside the chosen ring."""
    ringed = face(ground, shape, colour, icon, CHOSEN, rim)
    sunk = face(ground, shape, colour, icon, PRESSED, rim)
    whole = _with_lip(shape.box, shape.lip)
    ring = ImageChops.subtract(draw.rounded_mask(ground.size, _grow(whole, 6), shape.radius + 6),
                               draw.rounded_mask(ground.size, _grow(whole, 2), shape.radius + 2))
    return Image.composite(ringed, sunk, ring)


# Palette buttons: four 60 x 60 cells side by side.
PALETTE_SHAPE = Shape((8, 7, 52, 50), 12)


def palette_face(set_index, index):
    sticker_set = sets.SETS[set_index]
    sticker = sticker_set.stickers[index]
    rect = furniture.palette_rect(index)
    ground = frame.ground(rect)
    picture = stickers.die_cut(sticker.glyph, 42, 2)
    icon = icon_layer(rect[2:], (picture, _centre(PALETTE_SHAPE.box)))
    cells = [face(ground, PALETTE_SHAPE, sticker_set.colour, icon, state, sticker_set.rim)
             for state in (RELEASED, HOVER, PRESSED, CHOSEN)]
    return stack(cells, vertical=False)


# Set tabs: released above pressed, 60 x 65 each. The pressed tab is the set
# being shown, so it wears the chosen ring and points down at the palette.
TAB_SHAPE = Shape((7, 6, 53, 51), 15)


def tab_face(set_index):
    sticker_set = sets.SETS[set_index]
    emblem = sticker_set.stickers[sticker_set.emblem]
    rect = furniture.tab_rect(set_index)
    size = rect[2:]
    ground = frame.ground(rect)
    picture = stickers.die_cut(emblem.glyph, 44, 2)
    icon = icon_layer(size, (picture, _centre(TAB_SHAPE.box)))
    released = face(ground, TAB_SHAPE, sticker_set.colour, icon, RELEASED, sticker_set.rim)
    pressed = sunk_and_ringed(ground, TAB_SHAPE, sticker_set.colour, icon, sticker_set.rim)
    pointer = draw.polygon_mask(size, [(22, 58), (38, 58), (30, 65)])
    draw.fill(pressed, RING_EDGE, pointer)
    draw.fill(pressed, RING, draw.polygon_mask(size, [(25, 58), (35, 58), (30, 63)]))
    return stack([released, pressed], vertical=True)


# Tool buttons: released above pressed. Light bodies with coloured pictures
# keep them apart from the brightly coloured sticker buttons.
TOOL_SHAPE = Shape((7, 6, 57, 51), 14)
WIDE_SHAPE = Shape((7, 5, 121, 42), 18)
START_SHAPE = Shape((6, 5, 118, 42), 19)
TOOL_BODY = (236, 244, 255)
QUIT_BODY = (236, 66, 58)
START_BODY = (60, 196, 60)
ARROW = (52, 178, 70)
INFO_BLUE = (40, 120, 230)
# Clear sits between a set tab and flip; a rim of its own keeps it from
# being taken for either.
CLEAR_RIM = (112, 68, 36)


def _arrow(size, centre, pointing, length, colour):
    """A fat arrow with a white outline, as RGBA."""
    cx, cy = centre
    half = length / 2
    head = length * 0.5
    shaft = length * 0.2
    points = [(-half, -shaft), (half - head, -shaft), (half - head, -length * 0.42), (half, 0),
              (half - head, length * 0.42), (half - head, shaft), (-half, shaft)]
    sign = 1 if pointing == "right" else -1
    points = [(cx + sign * x, cy + y) for x, y in points]
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    shape = draw.polygon_mask(size, points)
    outline = draw.blurred(shape, 1.2).point(lambda v: 255 if v > 20 else round(v * 12))
    outline = ImageChops.lighter(outline, shape)
    draw.fill(layer, (255, 255, 255, 255), outline)
    draw.fill(layer, colour + (255,), shape)
    shine = ImageChops.multiply(shape, draw.shifted(shape, 0, 4))
    shine = ImageChops.subtract(shape, shine)
    draw.fill(layer, draw.lighter(colour, 0.45) + (255,), ImageChops.multiply(shine, draw.scaled_mask(shape, 0.7)))
    return layer


def _info_icon(size, centre):
    cx, cy = centre
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    r = 17
    draw.fill(layer, INFO_BLUE + (255,), draw.ellipse_mask(size, (cx - r, cy - r, cx + r, cy + r)))
    r -= 3
    draw.fill(layer, (255, 255, 255, 255), draw.ellipse_mask(size, (cx - r, cy - r, cx + r, cy + r)))
    draw.fill(layer, INFO_BLUE + (255,), draw.ellipse_mask(size, (cx - 3.2, cy - 10.5, cx + 3.2, cy - 4.1)))
    draw.fill(layer, INFO_BLUE + (255,), draw.rounded_mask(size, (cx - 3, cy - 2, cx + 3, cy + 11), 2.5))
    return layer


def _flip_icon(size, centre):
    """A chick and its mirror image either side of a dashed line, under a two-way arrow."""
    cx, cy = centre
    chick = glyphs.emoji("\U0001F424", 20)
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    layer.alpha_composite(draw.mirrored(chick), (round(cx - 3 - chick.width), round(cy + 1)))
    layer.alpha_composite(chick, (round(cx + 3), round(cy + 1)))
    for y in range(round(cy - 4), round(cy + 22), 5):
        draw.fill(layer, (120, 130, 150, 255), draw.rounded_mask(size, (cx - 1, y, cx + 1, y + 3), 1))
    arc = draw.mask(size, lambda d, s: d.arc([(cx - 15) * s, (cy - 14) * s, (cx + 15) * s, (cy + 6) * s],
                                             200, 340, fill=255, width=round(3.4 * s)))
    colour = (30, 160, 170, 255)
    draw.fill(layer, colour, arc)
    for side in (-1, 1):
        tip_x = cx + side * 17
        head = [(tip_x, cy - 2), (tip_x - side * 9, cy - 5), (tip_x - side * 2, cy - 11)]
        draw.fill(layer, colour, draw.polygon_mask(size, head))
    return layer


def _clear_icon(size, centre):
    """The broom sweeping a little page bare, its stickers flying off."""
    cx, cy = centre
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    page = (cx - 22, cy - 4, cx + 4, cy + 17)
    draw.fill(layer, (255, 255, 255, 255), draw.rounded_mask(size, page, 3))
    inner = (page[0] + 2, page[1] + 2, page[2] - 2, page[3] - 2)
    draw.fill(layer, (170, 222, 252, 255), draw.rounded_mask(size, inner, 2))
    draw.fill(layer, (150, 212, 110, 255), draw.rounded_mask(size, (inner[0], inner[1] + 10, inner[2], inner[3]), 2))
    broom = draw.mirrored(glyphs.emoji_fit("\U0001F9F9", 28, 28))
    layer.alpha_composite(broom, (round(cx - 20), round(cy - 16)))
    for dx, dy in ((8, -5), (10, 3), (8, 11)):
        swish = draw.mask(size, lambda d, s, dx=dx, dy=dy: d.line(
            [((cx + dx) * s, (cy + dy) * s), ((cx + dx + 5) * s, (cy + dy - 2) * s)], fill=255, width=2 * s))
        draw.fill(layer, (120, 130, 160, 255), swish)
    flying = [("\u2B50", 10, (cx + 19, cy - 10), -20), ("\u2764", 9, (cx + 21, cy + 2), 15),
              ("\U0001F436", 10, (cx + 18, cy + 12), 25)]
    for glyph, side, (x, y), tilt in flying:
        picture = glyphs.emoji(glyph, side).rotate(tilt, resample=Image.BICUBIC, expand=True)
        layer.alpha_composite(picture, (round(x - picture.width / 2), round(y - picture.height / 2)))
    return layer


def _emoji_icon(size, glyph, box, centre):
    return icon_layer(size, (glyphs.emoji_fit(glyph, *box), centre))


def _two_cells(ground, shape, colour, icon, rim=None):
    cells = [face(ground, shape, colour, icon, state, rim) for state in (RELEASED, PRESSED)]
    return stack(cells, vertical=True)


def tool_faces():
    """Name to picture for the eight tool buttons."""
    faces = {}
    size = (64, 60)
    middle = _centre(TOOL_SHAPE.box)
    # By the button's command name in the table of the furniture.
    icons = {
        "PRINT": _emoji_icon(size, "\U0001F5A8", (38, 36), middle),
        "CLEAR": _clear_icon(size, middle),
        "FLIP": _flip_icon(size, middle),
        "REMOVE": _emoji_icon(size, "\U0001F5D1", (36, 36), middle),
        "INFO": _info_icon(size, middle),
        "PREV_PAGE": _arrow(size, middle, "left", 36, ARROW),
        "NEXT_PAGE": _arrow(size, middle, "right", 36, ARROW),
    }
    for command, icon in icons.items():
        button = furniture.tool_button(command)
        ground = frame.ground(button.rect)
        if button.tool:
            # A tool's button stays down while its tool is armed, so it wears the ring.
            released = face(ground, TOOL_SHAPE, TOOL_BODY, icon, RELEASED)
            faces[button.face] = stack([released, sunk_and_ringed(ground, TOOL_SHAPE, TOOL_BODY, icon)],
                                       vertical=True)
        else:
            faces[button.face] = _two_cells(ground, TOOL_SHAPE, TOOL_BODY, icon,
                                            CLEAR_RIM if command == "CLEAR" else None)
    quit_button = furniture.tool_button("QUIT")
    name, rect = quit_button.face, quit_button.rect
    quit_size = (128, 50)
    middle = _centre(WIDE_SHAPE.box)
    door = glyphs.emoji_fit("\U0001F6AA", 30, 32)
    icon = icon_layer(quit_size, (door, (middle[0] - 20, middle[1])))
    icon.alpha_composite(_arrow(quit_size, (middle[0] + 18, middle[1]), "right", 30, (255, 200, 40)))
    faces[name] = _two_cells(frame.ground(rect), WIDE_SHAPE, QUIT_BODY, icon)
    return faces


def _play_icon(size, centre):
    cx, cy = centre
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    triangle = [(cx - 10, cy - 14), (cx + 15, cy), (cx - 10, cy + 14)]
    shape = draw.mask(size, lambda d, s: (d.polygon([(x * s, y * s) for x, y in triangle], fill=255),
                                          d.line([(x * s, y * s) for x, y in triangle + triangle[:1]],
                                                 fill=255, width=5 * s, joint="curve")))
    shadow = draw.blurred(draw.shifted(shape, 1, 2), 1.5)
    draw.fill(layer, (20, 100, 20, 140), shadow)
    draw.fill(layer, (255, 255, 255, 255), shape)
    return layer


def start_face(title_picture):
    """The start button: the title screen's green play button, over the title picture."""
    x, y, width, height = furniture.START.rect
    px, py = layout.TITLE_PICTURE
    ground = title_picture.crop((x - px, y - py, x - px + width, y - py + height))
    icon = _play_icon((width, height), _centre(START_SHAPE.box))
    return _two_cells(ground, START_SHAPE, START_BODY, icon)
