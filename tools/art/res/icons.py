"""The program's icon and its six cursors, written as icon and cursor files.

Both file kinds hold each image as a bitmap with a 32-bit colour part and a
1-bit AND mask. The mask makes every pixel outside the shape transparent even
where alpha is not honoured; the alpha gives smooth edges where it is."""
import struct
from functools import lru_cache

from PIL import ImageDraw

from . import paint
from .paint import CORAL, INK, PURPLE, SKY, SUN, WHITE

CURSOR_SIZE = 32
ICON_SIZES = (16, 32, 48)
SUPER = 4  # drawing scale for the shapes drawn by hand


def _image_bits(picture):
    """The bitmap of one icon or cursor image: header, colours, AND mask."""
    picture = picture.convert("RGBA")
    width, height = picture.size
    pixels = picture.load()
    colour = bytearray()
    mask = bytearray()
    mask_stride = ((width + 31) // 32) * 4
    for y in range(height - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = pixels[x, y]
            if a < 128:
                row[x // 8] |= 0x80 >> (x % 8)
            if a == 0:
                r = g = b = 0
            colour += bytes((b, g, r, a))
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def icon_file(pictures, hotspots=None):
    """An .ico file (hotspots None) or a .cur file (one hot spot per image)."""
    kind = 1 if hotspots is None else 2
    images = [_image_bits(p) for p in pictures]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, kind, len(images))
    for index, (picture, bits) in enumerate(zip(pictures, images)):
        width, height = picture.size
        if kind == 1:
            plane_or_x, bits_or_y = 1, 32
        else:
            plane_or_x, bits_or_y = hotspots[index]
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0,
                                 plane_or_x, bits_or_y, len(bits), offset)
        offset += len(bits)
    return directory + b"".join(images)


# ---------------------------------------------------------------- the icon

def _album_icon(size):
    """A blue sticker album with a star sticker on its cover, the heart and the
    spiral binding only where there is room for them."""
    big = 256
    canvas = paint.layer((big, big))
    draw = ImageDraw.Draw(canvas)
    detailed = size >= 32
    edge = 10 if detailed else 16
    left, top, right, bottom = (30, 18, 236, 240) if detailed else (14, 14, 242, 242)
    paint.rounded(draw, (left, top, right, bottom), 34, INK)
    paint.rounded(draw, (left + edge, top + edge, right - edge, bottom - edge), 26, SKY)
    if detailed:
        # spine with three rings
        spine = left + edge + 34
        draw.rectangle((left + edge + 4, top + edge, spine, bottom - edge), fill=paint.shade(SKY, 0.78))
        for ring_y in (74, 129, 184):
            draw.ellipse((left - 4, ring_y - 13, left + 40, ring_y + 13), fill=INK)
            draw.ellipse((left + 4, ring_y - 6, left + 32, ring_y + 6), fill=WHITE)
        star = paint.sticker("\u2b50", 128, border=12, tilt=-12)
        paint.place(canvas, star, (158, 112))
        heart = paint.sticker("\u2764\ufe0f", 74, border=10, tilt=14)
        paint.place(canvas, heart, (186, 196))
    else:
        star = paint.sticker("\u2b50", 190, border=18)
        paint.place(canvas, star, (128, 132))
    return paint.downscale(canvas, (size, size))


def icon_pictures():
    return [_album_icon(size) for size in ICON_SIZES]


# ------------------------------------------------------------- the cursors

def _outlined(shape_drawer, width=6):
    """A shape drawn at SUPER times 32 pixels, given a dark edge, scaled down."""
    big = CURSOR_SIZE * SUPER
    canvas = paint.layer((big, big))
    shape_drawer(ImageDraw.Draw(canvas), canvas)
    edged = paint.outline(canvas, width, INK)
    pad = (edged.width - big) // 2
    edged = edged.crop((pad, pad, pad + big, pad + big))
    return paint.downscale(edged, (CURSOR_SIZE, CURSOR_SIZE))


ARROW = [(0, 0), (0, 21), (5, 16.5), (9, 25.5), (12.5, 24), (8.6, 15), (15, 15)]


def _arrow_polygon(scale, origin):
    ox, oy = origin
    return [((ox + x) * scale, (oy + y) * scale) for x, y in ARROW]


def _arrow(draw, _canvas):
    draw.polygon(_arrow_polygon(SUPER, (2.6, 2.6)), fill=SUN)


def _emoji_cursor(char, size, centre):
    def drawer(_draw, canvas):
        paint.place(canvas, paint.emoji(char, size * SUPER), (centre[0] * SUPER, centre[1] * SUPER))
    return _outlined(drawer, width=5)


def _remove(draw, canvas):
    """The arrow with the remove tool's wastebasket beside its tip."""
    draw.polygon(_arrow_polygon(SUPER, (2.6, 2.6)), fill=WHITE)
    basket = paint.outline(paint.emoji("\U0001f5d1", 16 * SUPER), 2 * SUPER, WHITE)
    paint.place(canvas, basket, (22.5 * SUPER, 22 * SUPER))


def _flip(draw, canvas):
    s = SUPER
    mid = 16 * s
    # two arrows pointing away from the mirror line
    for sign, colour in ((-1, CORAL), (1, PURPLE)):
        def at(x, y):
            return (mid + sign * x * s, y * s)
        draw.polygon([at(1.5, 12), at(7, 12), at(7, 6), at(14, 16), at(7, 26), at(7, 20), at(1.5, 20)],
                     fill=colour)
    draw.rounded_rectangle((mid - 1.2 * s, 3 * s, mid + 1.2 * s, 29 * s), radius=s, fill=WHITE)
    draw.ellipse((mid - 2.6 * s, mid - 2.6 * s, mid + 2.6 * s, mid + 2.6 * s), fill=SUN)


def _first_opaque_top_left(picture):
    alpha = picture.getchannel("A").load()
    for total in range(2 * CURSOR_SIZE):
        for x in range(total + 1):
            y = total - x
            if x < CURSOR_SIZE and y < CURSOR_SIZE and alpha[x, y] >= 128:
                return x, y
    raise ValueError("empty cursor")


def _fingertip(picture):
    alpha = picture.getchannel("A").load()
    for y in range(CURSOR_SIZE):
        row = [x for x in range(CURSOR_SIZE) if alpha[x, y] >= 128]
        if row:
            return (row[0] + row[-1]) // 2, y + 1
    raise ValueError("empty cursor")


def _centre(picture):
    left, top, right, bottom = picture.getchannel("A").point(lambda a: 255 if a >= 128 else 0).getbbox()
    return (left + right - 1) // 2, (top + bottom - 1) // 2


@lru_cache(maxsize=None)
def cursor_pictures():
    """Each cursor's resource name, its picture and its hot spot."""
    arrow = _outlined(_arrow)
    hand = _emoji_cursor("\U0001f446", 27, (16, 16.5))
    grab = _emoji_cursor("\u270a", 25, (16, 16))
    hour = _emoji_cursor("\u23f3", 27, (16, 16))
    remove = _outlined(_remove)
    flip = _outlined(_flip)
    return (
        ("ArrowCursor", arrow, _first_opaque_top_left(arrow)),
        ("HandCursor", hand, _fingertip(hand)),
        ("HandCursor2", grab, _centre(grab)),
        ("HourCursor", hour, _centre(hour)),
        ("RemoveCursor", remove, _first_opaque_top_left(remove)),
        ("FlipCursor", flip, (16, 16)),
    )


def write_all(out):
    """Writes Plakora2.ico and the six .cur files; returns the pictures for
    the preview sheet."""
    icons = icon_pictures()
    (out / "Plakora2.ico").write_bytes(icon_file(icons))
    cursors = cursor_pictures()
    for name, picture, hotspot in cursors:
        (out / f"{name}.cur").write_bytes(icon_file([picture], [hotspot]))
    return icons, cursors
