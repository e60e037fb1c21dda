"""The dialog faces and the OK and Quit button pictures.

The faces talk to children who cannot read: each hint is a small picture story
(a hand, a sticker, an arrow, before and after). The place where a dialog's
button sits is left as plain frame colour, and the button pictures are drawn
on that same colour, so a rounded button looks cut out of the face."""
import math
import random

from PIL import Image, ImageDraw

from data import buttons as album_buttons, furniture, sets, stickers
from data.draw import rounded_mask

from . import paint
from .paint import CORAL, CREAM, GRASS, INK, PURPLE, SKY, SUN, WHITE

SMALL_FACE = (360, 360)
ENDING_FACE = (1024, 768)
OK_BUTTON = (114, 296, 128, 50)      # x, y, width, height on a small face
QUIT_BUTTON = (450, 696, 124, 52)    # on the ending face
OK_BACKGROUND = SKY
QUIT_BACKGROUND = paint.shade(GRASS, 0.92)

SCALE = 2  # vector shapes are drawn at twice their size, then scaled down
CARD = (12, 12, 348, 284)


class Face:
    """A picture being made: vector layers drawn large and scaled down, and
    emoji stickers placed at their own size."""

    def __init__(self, size, colour):
        self.size = size
        self.image = Image.new("RGBA", size, colour + (255,))

    def vector(self, drawer):
        big = Image.new("RGBA", (self.size[0] * SCALE, self.size[1] * SCALE), (0, 0, 0, 0))
        drawer(Pen(ImageDraw.Draw(big)))
        self.image.alpha_composite(paint.downscale(big, self.size))

    def sticker(self, char, size, centre, tilt=0, mirror=False, shadow=4, alpha=255, border=None):
        picture = paint.sticker(char, size, border=border, mirror=mirror, tilt=tilt)
        if alpha < 255:
            picture.putalpha(picture.getchannel("A").point(lambda a: a * alpha // 255))
        paint.place(self.image, picture, centre, shadow=shadow)

    def emoji(self, char, size, centre, tilt=0, mirror=False, shadow=0):
        picture = paint.emoji(char, size, mirror)
        if tilt:
            picture = picture.rotate(tilt, resample=Image.BICUBIC, expand=True)
        paint.place(self.image, picture, centre, shadow=shadow)

    def paste(self, picture, centre, shadow=0):
        paint.place(self.image, picture, centre, shadow=shadow)

    def rgb(self):
        return self.image.convert("RGB")


class Pen:
    """ImageDraw with coordinates in final pixels."""

    def __init__(self, draw):
        self.draw = draw

    @staticmethod
    def s(values):
        return [v * SCALE for v in values]

    def box(self, box, radius, fill, edge=None, width=0):
        self.draw.rounded_rectangle(self.s(box), radius=radius * SCALE, fill=fill, outline=edge,
                                    width=int(width * SCALE))

    def ellipse(self, box, fill, edge=None, width=0):
        self.draw.ellipse(self.s(box), fill=fill, outline=edge, width=int(width * SCALE))

    def polygon(self, points, fill):
        self.draw.polygon([(x * SCALE, y * SCALE) for x, y in points], fill=fill)

    def line(self, points, fill, width):
        flat = [(x * SCALE, y * SCALE) for x, y in points]
        self.draw.line(flat, fill=fill, width=int(width * SCALE), joint="curve")
        r = width * SCALE / 2
        for x, y in (flat[0], flat[-1]):
            self.draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def pieslice(self, box, start, end, fill):
        self.draw.pieslice(self.s(box), start, end, fill=fill)

    def arc(self, box, start, end, fill, width):
        self.draw.arc(self.s(box), start, end, fill=fill, width=int(width * SCALE))

    def text(self, centre, text, face_path, size, fill, stroke=0, stroke_fill=None):
        face = paint.font(face_path, int(round(size * SCALE)))
        self.draw.text((centre[0] * SCALE, centre[1] * SCALE), text, font=face, fill=fill, anchor="mm",
                       stroke_width=int(stroke * SCALE), stroke_fill=stroke_fill)


# ------------------------------------------------------------ shared pieces

def _bezier(p0, p1, p2, steps=40):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / steps for i in range(steps + 1))]


def arrow(pen, start, bend, end, colour, width=7, dashed=False, head=16):
    """A curved arrow from start to end through the pull of bend, with a white
    edge so it reads on any colour."""
    points = _bezier(start, bend, end)
    tip = points[-1]
    before = points[-4]
    angle = math.atan2(tip[1] - before[1], tip[0] - before[0])
    body = [p for p in points if math.dist(p, tip) > head * 0.7]
    wing = head * 0.75

    def head_points(grow):
        h = head + grow
        w = wing + grow
        return [(tip[0] + grow * math.cos(angle), tip[1] + grow * math.sin(angle)),
                (tip[0] - h * math.cos(angle) + w * math.sin(angle), tip[1] - h * math.sin(angle) - w * math.cos(angle)),
                (tip[0] - h * math.cos(angle) - w * math.sin(angle), tip[1] - h * math.sin(angle) + w * math.cos(angle))]

    segments = [body]
    if dashed:
        segments = [body[i:i + 4] for i in range(0, len(body) - 1, 6)]
    for segment in segments:
        if len(segment) > 1:
            pen.line(segment, WHITE, width + 5)
    pen.polygon(head_points(4), WHITE)
    for segment in segments:
        if len(segment) > 1:
            pen.line(segment, colour, width)
    pen.polygon(head_points(0), colour)


def mini_page(pen, box, sky=(196, 236, 255), ground=(186, 232, 160)):
    """A small album page: a white-edged picture of sky over a meadow."""
    left, top, right, bottom = box
    pen.box((left + 2, top + 4, right + 2, bottom + 4), 12, (0, 0, 0, 40))
    pen.box(box, 12, WHITE)
    inner = (left + 6, top + 6, right - 6, bottom - 6)
    pen.box(inner, 8, sky)
    horizon = top + (bottom - top) * 0.62
    pen.draw.rectangle(pen.s((inner[0], horizon, inner[2], inner[3] - 8)), fill=ground)
    pen.box((inner[0], horizon, inner[2], inner[3]), 8, ground)


def burst(pen, centre, radius, colour=SUN, rays=8, length=9, width=4):
    """Short lines around a point: a click."""
    for i in range(rays):
        angle = 2 * math.pi * i / rays + 0.3
        a = (centre[0] + radius * math.cos(angle), centre[1] + radius * math.sin(angle))
        b = (centre[0] + (radius + length) * math.cos(angle), centre[1] + (radius + length) * math.sin(angle))
        pen.line([a, b], colour, width)


def card_face(tint=CREAM):
    """The common frame of the small faces: a cream card on sky blue, the
    bottom band left plain for the OK button."""
    face = Face(SMALL_FACE, OK_BACKGROUND)

    def frame(pen):
        # a few soft bubbles round the edge; none reach the button's band
        for x, y, r in ((4, 40, 10), (356, 120, 12), (2, 200, 8), (352, 250, 7), (30, 2, 9), (300, 4, 11)):
            pen.ellipse((x - r, y - r, x + r, y + r), paint.shade(SKY, 1.25))
        left, top, right, bottom = CARD
        pen.box((left, top + 5, right, bottom + 5), 26, paint.shade(SKY, 0.8))
        pen.box(CARD, 26, WHITE)
        pen.box((left + 6, top + 6, right - 6, bottom - 6), 21, tint)
    face.vector(frame)
    return face


def tool_badge(draw_symbol, centre, size, colour):
    """A round tool button like the album's, holding a tool's symbol."""
    def drawer(pen):
        x, y = centre
        r = size / 2
        pen.ellipse((x - r + 2, y - r + 5, x + r + 2, y + r + 5), (0, 0, 0, 45))
        pen.ellipse((x - r, y - r, x + r, y + r), WHITE)
        pen.ellipse((x - r + 5, y - r + 5, x + r - 5, y + r - 5), colour)
        draw_symbol(pen, centre, r - 12)
    return drawer


def tick_symbol(pen, centre, r, colour=WHITE, width=None):
    x, y = centre
    pen.line([(x - 0.62 * r, y + 0.02 * r), (x - 0.18 * r, y + 0.48 * r), (x + 0.7 * r, y - 0.5 * r)], colour,
             width or r * 0.34)


def cursor_picture(name, size):
    from . import icons
    for cursor_name, picture, _ in icons.cursor_pictures():
        if cursor_name == name:
            return picture.resize((size, size), Image.LANCZOS)
    raise KeyError(name)


# ---------------------------------------------------------------- the faces

def about_face():
    face = card_face()
    title = "Plakora 2"
    colours = [CORAL, SUN, GRASS, SKY, PURPLE, CORAL, SUN, None, PURPLE]

    def lettering(pen):
        face_path = paint.COMIC_BOLD
        size = 58
        font = paint.font(face_path, size * SCALE)
        total = font.getlength(title) / SCALE
        x = 180 - total / 2
        for char, colour in zip(title, colours):
            width = font.getlength(char) / SCALE
            if colour:
                pen.draw.text(((x + width / 2) * SCALE, 62 * SCALE), char, font=font, fill=colour, anchor="mm",
                              stroke_width=5 * SCALE, stroke_fill=INK)
            x += width
        # the version on a little sun-yellow tag
        pen.box((148, 98, 212, 124), 13, INK)
        pen.box((150, 100, 210, 122), 11, SUN)
        pen.text((180, 111), "2.0", paint.COMIC_BOLD, 19, INK)

    face.vector(lettering)
    for i, (char, tilt) in enumerate((("\U0001f436", 8), ("\u2b50", -10), ("\U0001f98b", 6), ("\U0001f308", -6),
                                      ("\U0001f984", 10), ("\U0001f33c", -8))):
        face.sticker(char, 36, (55 + i * 50, 156 + (6 if i % 2 else 0)), tilt=tilt, shadow=3)

    lines = [
        "Sticker pictures: Noto Color Emoji",
        "\u00a9 Google Inc., Apache License 2.0",
        "(emoji font: SIL Open Font License 1.1)",
        "Lettering: Comic Neue \u00a9 Craig Rozynski,",
        "SIL Open Font License 1.1; DejaVu fonts",
        "\u00a9 Bitstream, Inc., Tavmjong Bah (Vera, Arev licences)",
    ]

    # small print is drawn at its own size: scaled down it would blur
    draw = ImageDraw.Draw(face.image)
    small = paint.font(paint.DEJAVU_CONDENSED, 11)
    for i, line in enumerate(lines):
        draw.text((180, 200 + i * 14), line, font=small, fill=paint.shade(INK, 1.15), anchor="mm")
    return face.rgb()


def step_number(pen, centre, number):
    """A numbered dot that tells which tap comes first."""
    x, y = centre
    pen.ellipse((x - 15, y - 15, x + 15, y + 15), INK)
    pen.ellipse((x - 12, y - 12, x + 12, y + 12), SUN)
    pen.text((x, y + 1), str(number), paint.COMIC_BOLD, 21, INK)


def new_sticker_face():
    """Two taps: one on a palette button, then one on the page, where the
    same sticker lands under the finger."""
    face = card_face()
    dog = "\U0001f415"

    def scene(pen):
        # the palette: three sticker buttons, the middle one pressed
        for i, colour in enumerate((SUN, GRASS, PURPLE)):
            top = 40 + i * 72
            pressed = i == 1
            pen.box((26, top + 6, 96, top + 66), 14, paint.shade(colour, 0.7))
            shift = 4 if pressed else 0
            pen.box((26, top + shift, 96, top + 60 + shift), 14, colour, WHITE, 3)
        mini_page(pen, (168, 58, 334, 236))
        arrow(pen, (112, 146), (136, 138), (160, 146), CORAL, width=8)
    face.vector(scene)
    for i, char in enumerate(("\U0001f33c", dog, "\U0001f388")):
        face.sticker(char, 48, (61, 70 + i * 72 + (4 if i == 1 else 0)), border=2, shadow=0)
    face.sticker(dog, 70, (246, 150), tilt=-4, shadow=5)
    face.vector(lambda pen: (burst(pen, (70, 172), 22, CORAL), burst(pen, (258, 186), 22, CORAL)))
    for centre in ((80, 202), (266, 214)):
        face.paste(paint.outline(paint.emoji("\U0001f446", 46), 3, INK), centre)
    face.vector(lambda pen: (step_number(pen, (116, 184), 1), step_number(pen, (308, 214), 2)))
    return face.rgb()


def move_sticker_face():
    face = card_face()

    def scene(pen):
        mini_page(pen, (26, 34, 334, 262))
        # where the sticker was: a dashed ring
        for i in range(14):
            a0 = i * 360 / 14
            pen.arc((50, 118, 130, 198), a0, a0 + 14, paint.shade(INK, 1.6), 3)
        arrow(pen, (118, 128), (186, 52), (246, 118), CORAL, width=8)
    face.vector(scene)
    face.sticker("\U0001f422", 70, (90, 158), alpha=90, shadow=0)
    face.sticker("\U0001f422", 76, (266, 178), tilt=4, shadow=6)
    grab = paint.outline(paint.emoji("\u270a", 44), 3, INK)
    face.paste(grab, (294, 150))
    return face.rgb()


# The flip hint: the page before and after the tap, the sticker in the same
# place on both, and the flip tool's button between them, down as it is
# while the tool is on.
FLIP_PAGES = ((22, 62, 144, 234), (216, 62, 338, 234))
FLIP_STICKER = (0, 13)  # set and index: the animals' duck
FLIP_DUCK_CENTRE = (61, 98)  # on each page, from its top left
FLIP_BUTTON_CENTRE = (180, 128)


def album_sticker(set_index, index, longest_side):
    """A sticker of the album exactly as it is cut (its white border and
    outline), scaled to longest_side, as RGBA."""
    cut = stickers.sticker_rgba(sets.SETS[set_index].stickers[index])
    return paint.downscale(cut, (round(cut.width * longest_side / max(cut.size)),
                                 round(cut.height * longest_side / max(cut.size))))


def flip_sticker_face():
    """The same sticker in the same place before and after, turned round,
    with the flip tool's own button between the two pages."""
    face = card_face()
    duck = album_sticker(*FLIP_STICKER, 88)

    def scene(pen):
        for page in FLIP_PAGES:
            mini_page(pen, page)
        arrow(pen, (154, 190), (180, 184), (206, 190), PURPLE, width=6, head=13)
    face.vector(scene)
    for k, (left, top, _, _) in enumerate(FLIP_PAGES):
        picture = duck.transpose(Image.FLIP_LEFT_RIGHT) if k else duck
        face.paste(picture, (left + FLIP_DUCK_CENTRE[0], top + FLIP_DUCK_CENTRE[1]), shadow=4)
    face.paste(album_button("FLIP", down=True), FLIP_BUTTON_CENTRE, shadow=3)
    # the flip tool's pointer on the sticker: a tap there turns it round
    face.paste(cursor_picture("FlipCursor", 44), (FLIP_PAGES[0][0] + 76, FLIP_PAGES[0][1] + 118))
    return face.rgb()


def remove_sticker_face():
    face = card_face()
    face.vector(tool_badge(lambda pen, centre, r: None, (180, 66), 92, paint.shade(CORAL, 1.45)))
    face.emoji("\U0001f5d1", 56, (180, 66))

    def scene(pen):
        mini_page(pen, (26, 126, 334, 270))
        arrow(pen, (134, 196), (180, 156), (226, 196), CORAL, width=7)
        # the empty place where the sticker was, with a little sparkle
        for i in range(12):
            a0 = i * 30
            pen.arc((244, 170, 312, 238), a0, a0 + 15, paint.shade(INK, 1.6), 3)
    face.vector(scene)
    face.sticker("\U0001f388", 70, (82, 200), shadow=5)
    face.paste(cursor_picture("RemoveCursor", 48), (100, 222))
    face.emoji("\U0001f4a8", 40, (278, 204))
    face.emoji("\u2728", 26, (306, 168))
    return face.rgb()


def album_button(command, down=False):
    """The tool button of that command name of the album's frame exactly as the album shows it,
    released or (down) pressed in its yellow ring, cut out of the frame
    around it."""
    button = furniture.tool_button(command)
    name, (width, height) = button.face, button.rect[2:]
    row = height if down else 0
    look = album_buttons.tool_faces()[name].crop((0, row, width, row + height))
    shape = album_buttons.TOOL_SHAPE
    left, top, right, bottom = shape.box
    edge = 6 if down else 2  # the ring, or the white outline
    outline = (left - edge, top - edge, right + edge, bottom + shape.lip + edge)
    picture = look.convert("RGBA")
    picture.putalpha(rounded_mask(look.size, outline, shape.radius + edge))
    return picture


def no_more_face():
    """A page full of stickers, the glowing next-page arrow, an empty page."""
    face = card_face()

    def scene(pen):
        mini_page(pen, (22, 60, 146, 236))
        mini_page(pen, (214, 60, 338, 236))
        # the arrow glows: the way on is there
        for r, alpha in ((50, 60), (45, 110), (40, 170), (36, 230)):
            pen.ellipse((180 - r, 150 - r, 180 + r, 150 + r), (255, 200, 60, alpha))
    face.vector(scene)
    chooser = random.Random(100)
    crowd = ["\U0001f436", "\u2b50", "\U0001f98b", "\U0001f33c", "\U0001f388", "\U0001f41f", "\U0001f422",
             "\U0001f984", "\u2764\ufe0f", "\U0001f697", "\U0001f986", "\U0001f31e", "\U0001f353", "\U0001f680"]
    for row in range(6):
        for col in range(4):
            x = 40 + col * 30 + chooser.uniform(-3, 3)
            y = 78 + row * 29 + chooser.uniform(-3, 3)
            face.sticker(chooser.choice(crowd), 26, (x, y), tilt=chooser.uniform(-15, 15), shadow=2, border=2)
    face.paste(album_button("NEXT_PAGE"), (180, 150), shadow=3)
    face.vector(lambda pen: burst(pen, (180, 150), 36, SUN, rays=10, length=8, width=4))
    return face.rgb()


def ending_face():
    width, height = ENDING_FACE
    face = Face(ENDING_FACE, SKY)

    def landscape(pen):
        # sky from deep to pale blue
        for y in range(0, height, 4):
            t = y / height
            pen.draw.rectangle(pen.s((0, y, width, y + 4)), fill=paint.mix((96, 200, 250), (206, 240, 255), t))
        # a big rainbow behind the hills
        bands = [CORAL, (255, 168, 92), SUN, GRASS, SKY, PURPLE]
        cx, cy = 512, 640
        for i, colour in enumerate(bands):
            r = 430 - i * 28
            pen.ellipse((cx - r, cy - r, cx + r, cy + r), colour)
        r = 430 - len(bands) * 28
        pen.ellipse((cx - r, cy - r, cx + r, cy + r), paint.mix((96, 200, 250), (206, 240, 255), 0.62))
        # clouds at the rainbow's feet and in the sky
        for x, y, s in ((110, 560, 1.3), (914, 560, 1.3), (180, 130, 0.9), (760, 90, 0.7)):
            for dx, dy, r in ((-50, 10, 40), (0, -10, 55), (55, 8, 42), (0, 20, 45)):
                pen.ellipse((x + (dx - r) * s, y + (dy - r) * s, x + (dx + r) * s, y + (dy + r) * s), WHITE)
        # rolling hills and the flat meadow the Quit button stands on
        pen.ellipse((-300, 520, 560, 1100), paint.shade(GRASS, 1.12))
        pen.ellipse((420, 540, 1340, 1120), paint.shade(GRASS, 1.05))
        pen.draw.rectangle(pen.s((0, 672, width, height)), fill=QUIT_BACKGROUND)
        pen.ellipse((-200, 600, 1224, 760), QUIT_BACKGROUND)
        # the sun, smiling
        pen.ellipse((846, 34, 990, 178), (255, 236, 150))
        for i in range(12):
            a = i * math.pi / 6
            pen.line([(918 + 84 * math.cos(a), 106 + 84 * math.sin(a)),
                      (918 + 104 * math.cos(a), 106 + 104 * math.sin(a))], SUN, 10)
        pen.ellipse((856, 44, 980, 168), SUN)
        pen.ellipse((890, 86, 904, 102), INK)
        pen.ellipse((932, 86, 946, 102), INK)
        pen.arc((884, 88, 952, 146), 25, 155, INK, 6)
        pen.ellipse((872, 110, 892, 124), (255, 160, 110))
        pen.ellipse((944, 110, 964, 124), (255, 160, 110))
    face.vector(landscape)

    # the friends on the hills, waving goodbye
    friends = [("\U0001f436", 250, 560, -6), ("\U0001f431", 360, 600, 5), ("\U0001f43b", 664, 600, -5),
               ("\U0001f430", 774, 560, 6), ("\U0001f986", 140, 640, 4), ("\U0001f422", 884, 640, -4)]
    for char, x, y, tilt in friends:
        face.sticker(char, 96, (x, y), tilt=tilt, shadow=6)
    face.emoji("\U0001f44b", 150, (512, 420), tilt=-8, shadow=6)
    for char, x, y, tilt in (("\U0001f388", 92, 300, 8), ("\U0001f388", 940, 330, -8), ("\U0001f49b", 400, 300, -12),
                             ("\U0001f49c", 628, 290, 12), ("\u2728", 300, 420, 0), ("\u2728", 730, 420, 0)):
        face.emoji(char, 64, (x, y), tilt=tilt)
    for x, char in ((60, "\U0001f33c"), (180, "\U0001f337"), (330, "\U0001f33c"), (700, "\U0001f337"),
                    (840, "\U0001f33c"), (968, "\U0001f337")):
        face.emoji(char, 44, (x, 728))
    return face.rgb()


# -------------------------------------------------------------- the buttons

def _button(size, background, colour, pressed, symbol=None, picture=None):
    """A rounded, raised button on its face's colour; pressed, it sinks. Its
    sign is a vector symbol, a picture, or both."""
    w, h = size
    face = Face(size, background)
    lip = 2 if pressed else 6
    top = 3 + (4 if pressed else 0)
    bottom = h - 3 - lip + (4 if pressed else 0)
    centre = (w / 2, (top + bottom) / 2 + 1)

    def drawer(pen):
        pen.box((4, 4 + lip, w - 4, h - 2), 18, (0, 0, 0, 50))
        pen.box((4, top + lip, w - 4, bottom + lip), 18, paint.shade(colour, 0.68))
        pen.box((4, top, w - 4, bottom), 18, paint.shade(colour, 0.88) if pressed else colour, WHITE, 3)
        if not pressed:
            # a shine along the top of a raised button
            pen.box((18, top + 6, w - 18, top + 12), 3, paint.shade(colour, 1.35))
        if symbol:
            symbol(pen, centre)
    face.vector(drawer)
    if picture is not None:
        face.paste(picture, centre)
    return face.rgb()


def _tick(pen, centre):
    tick_symbol(pen, (centre[0] + 2, centre[1]), 17, INK, 9)
    tick_symbol(pen, centre, 17, WHITE, 6.5)


def buttons():
    green = paint.shade(GRASS, 0.95)
    wave = paint.outline(paint.emoji("\U0001f44b", 34), 2, WHITE)
    return {
        "OKButtonUp": _button(OK_BUTTON[2:], OK_BACKGROUND, green, False, symbol=_tick),
        "OKButtonDown": _button(OK_BUTTON[2:], OK_BACKGROUND, green, True, symbol=_tick),
        "QuitButtonUp": _button(QUIT_BUTTON[2:], QUIT_BACKGROUND, CORAL, False, picture=wave),
        "QuitButtonDown": _button(QUIT_BUTTON[2:], QUIT_BACKGROUND, CORAL, True, picture=wave),
    }


def faces():
    return {
        "AboutDialogBkg": about_face(),
        "NewStkrDialogBkg": new_sticker_face(),
        "MoveStkrDialogBkg": move_sticker_face(),
        "FlipStkrDialogBkg": flip_sticker_face(),
        "RemoveStkrDialogBkg": remove_sticker_face(),
        "NoMoreDialogBkg": no_more_face(),
        "EndingScrnDialogBkg": ending_face(),
    }


def write_all(out):
    """Writes every face and button picture as name.bmp; returns them all."""
    pictures = {**faces(), **buttons()}
    for name, picture in pictures.items():
        paint.save_bmp(picture, out / f"{name}.bmp")
    return pictures
