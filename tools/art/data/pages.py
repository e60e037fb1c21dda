"""The three page backgrounds: a meadow, the sea floor and a night sky.

They are painted soft and light in contrast so the bright stickers stand out
on them (the stickers' white border and dark outline see to the palest and
darkest parts). Scattered details come from a seeded random generator, so the
same source always paints the same pictures.
"""
import math
import random

from PIL import Image, ImageChops, ImageDraw

from . import draw, layout

SIZE = layout.PAGE_SIZE


def _wave_mask(top, amplitude, waves, phase, base=SIZE[1] + 10):
    """Everything below a wavy line."""
    width = SIZE[0]

    def paint(d, s):
        points = [(x * s, (top + amplitude * math.sin(2 * math.pi * (x / width * waves + phase))
                           + amplitude * 0.4 * math.sin(2 * math.pi * (x / width * waves * 2.3 + phase * 1.7))) * s)
                  for x in range(-4, width + 8, 4)]
        d.polygon(points + [((width + 8) * s, base * s), (-4 * s, base * s)], fill=255)

    return draw.mask(SIZE, paint)


def _cloud(d, s, cx, cy, w):
    for ox, oy, r in ((-0.32, 0.08, 0.22), (-0.1, -0.08, 0.3), (0.18, -0.02, 0.26), (0.38, 0.1, 0.18),
                      (0.0, 0.12, 0.24)):
        x, y, rr = cx + ox * w, cy + oy * w, r * w
        d.ellipse([(x - rr) * s, (y - rr * 0.85) * s, (x + rr) * s, (y + rr * 0.85) * s], fill=255)


def _inset(image, depth):
    """A soft inner shadow along the edges, so the page looks set into the frame."""
    inside = draw.blurred(draw.rounded_mask(SIZE, (4, 6, SIZE[0] - 2, SIZE[1] - 2), 10), 7)
    shade = ImageChops.invert(inside)
    draw.fill(image, (20, 30, 60), draw.scaled_mask(shade, depth))
    return image


def _flower(d, s, x, y, r, petal, centre):
    for k in range(5):
        a = 2 * math.pi * k / 5
        px, py = x + r * 0.9 * math.cos(a), y + r * 0.9 * math.sin(a)
        d.ellipse([(px - r * 0.7) * s, (py - r * 0.7) * s, (px + r * 0.7) * s, (py + r * 0.7) * s], fill=petal)
    d.ellipse([(x - r * 0.55) * s, (y - r * 0.55) * s, (x + r * 0.55) * s, (y + r * 0.55) * s], fill=centre)


def _big(image):
    return image.resize((image.width * draw.SUPER, image.height * draw.SUPER), Image.NEAREST)


def _small(image):
    return image.resize(SIZE, Image.BOX)


def meadow():
    rng = random.Random(11)
    image = draw.vertical_gradient(SIZE, [(0, (142, 204, 250)), (0.62, (214, 240, 255)), (1, (214, 240, 255))])
    draw.fill(image, (255, 248, 200), draw.scaled_mask(draw.blurred(draw.ellipse_mask(SIZE, (640, -60, 860, 160)), 30), 0.9))
    draw.fill(image, (255, 236, 140), draw.ellipse_mask(SIZE, (716, 14, 796, 94)))
    for cx, cy, w in ((150, 90, 190), (470, 60, 150), (620, 170, 120), (330, 200, 90)):
        cloud = draw.mask(SIZE, lambda d, s, cx=cx, cy=cy, w=w: _cloud(d, s, cx, cy, w))
        draw.fill(image, (200, 220, 240), draw.shifted(cloud, 0, 5))
        draw.fill(image, (255, 255, 255), cloud)
    draw.fill(image, (184, 226, 160), _wave_mask(360, 22, 1.4, 0.1))
    draw.fill(image, (158, 214, 128), _wave_mask(410, 26, 1.1, 0.55))
    near = draw.vertical_gradient(SIZE, [(0, (150, 212, 116)), (0.7, (136, 204, 104)), (1, (116, 190, 88))])
    draw.fill_image(image, near, _wave_mask(470, 18, 0.8, 0.3))
    # Flowers and tufts dotted over the grass, denser towards the front.
    big = _big(image)
    d = ImageDraw.Draw(big)
    s = draw.SUPER
    for _ in range(70):
        y = rng.uniform(440, 580)
        x = rng.uniform(8, SIZE[0] - 8)
        r = 2.0 + (y - 440) / 140 * 3.0
        petal = rng.choice([(255, 255, 255), (255, 236, 120), (255, 190, 210), (220, 200, 255)])
        _flower(d, s, x, y, r, petal, (255, 196, 60))
    for _ in range(60):
        x = rng.uniform(0, SIZE[0])
        y = rng.uniform(430, 585)
        h = 4 + (y - 430) / 155 * 6
        for lean in (-2, 0, 2):
            d.line([(x * s, y * s), ((x + lean) * s, (y - h) * s)], fill=(110, 180, 84), width=s * 2)
    image = _small(big)
    return _inset(image, 0.35)


def sea():
    rng = random.Random(22)
    image = draw.vertical_gradient(SIZE, [(0, (140, 222, 246)), (0.45, (84, 178, 228)), (1, (52, 128, 200))])
    rays = Image.new("L", SIZE, 0)
    d = ImageDraw.Draw(rays)
    for k in range(7):
        x = 60 + k * 125 + rng.uniform(-20, 20)
        d.polygon([(x, -10), (x + 40, -10), (x + 150, SIZE[1]), (x + 70, SIZE[1])], fill=255)
    draw.fill(image, (255, 255, 255), draw.scaled_mask(draw.blurred(rays, 12), 0.16))
    # Rocks and seaweed behind the sand's edge.
    big = _big(image)
    d = ImageDraw.Draw(big)
    s = draw.SUPER
    for _ in range(14):
        x = rng.uniform(0, SIZE[0])
        height = rng.uniform(100, 230)
        colour = rng.choice([(86, 186, 130), (104, 196, 120), (76, 166, 140)])
        width = rng.uniform(10, 16)
        points = []
        for i in range(30):
            t = i / 29
            points.append(((x + 10 * math.sin(t * 7 + x)) * s, (SIZE[1] - 70 - t * height) * s))
        d.line(points, fill=colour, width=round(s * width), joint="curve")
        tip_x, tip_y = points[-1]
        d.ellipse([tip_x - width / 2 * s, tip_y - width / 2 * s, tip_x + width / 2 * s, tip_y + width / 2 * s],
                  fill=colour)
        # Leaves along the stalk, alternating sides.
        for i in range(4, 28, 5):
            lx, ly = points[i]
            side = 1 if i % 2 else -1
            d.ellipse([lx + side * 2 * s - 7 * s + side * 6 * s, ly - 4 * s, lx + side * 2 * s + 7 * s + side * 6 * s,
                       ly + 4 * s], fill=colour)
    for x, w, h in ((90, 130, 70), (700, 170, 90), (420, 90, 45)):
        d.ellipse([(x - w / 2) * s, (SIZE[1] - 90 - h / 2) * s, (x + w / 2) * s, (SIZE[1] - 90 + h) * s],
                  fill=(96, 130, 168))
    image = _small(big)
    sand = draw.vertical_gradient(SIZE, [(0, (246, 226, 170)), (0.8, (238, 212, 152)), (1, (226, 196, 136))])
    draw.fill_image(image, sand, _wave_mask(SIZE[1] - 86, 10, 1.6, 0.2))
    big = _big(image)
    d = ImageDraw.Draw(big)
    for _ in range(40):
        x, y = rng.uniform(0, SIZE[0]), rng.uniform(SIZE[1] - 66, SIZE[1] - 4)
        r = rng.uniform(1.5, 3.5)
        d.ellipse([(x - r) * s, (y - r * 0.6) * s, (x + r) * s, (y + r * 0.6) * s], fill=(222, 196, 140))
    for _ in range(34):
        x, y = rng.uniform(10, SIZE[0] - 10), rng.uniform(20, SIZE[1] - 120)
        r = rng.uniform(3, 11)
        d.ellipse([(x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s], outline=(226, 246, 255), width=round(1.6 * s))
        d.ellipse([(x - r * 0.5) * s, (y - r * 0.6) * s, (x - r * 0.1) * s, (y - r * 0.2) * s], fill=(255, 255, 255))
    # A few starfish and shells resting on the sand.
    for _ in range(6):
        x, y = rng.uniform(30, SIZE[0] - 30), rng.uniform(SIZE[1] - 52, SIZE[1] - 20)
        _star(d, s, x, y, rng.uniform(9, 13), rng.choice([(250, 150, 110), (250, 190, 90), (240, 130, 150)]), 5, 0.45)
    image = _small(big)
    return _inset(image, 0.4)


def _star(d, s, x, y, r, colour, tips, inner):
    """A star of `tips` points whose inner corners lie at `inner` x r."""
    points = []
    for k in range(2 * tips):
        rr = r if k % 2 == 0 else r * inner
        a = math.pi * k / tips - math.pi / 2
        points.append(((x + rr * math.cos(a)) * s, (y + rr * math.sin(a)) * s))
    d.polygon(points, fill=colour)


def night():
    rng = random.Random(33)
    image = draw.vertical_gradient(SIZE, [(0, (34, 40, 104)), (0.6, (74, 62, 146)), (1, (118, 88, 168))])
    band = Image.new("L", SIZE, 0)
    ImageDraw.Draw(band).line([(-40, 470), (900, 40)], fill=255, width=90)
    draw.fill(image, (170, 150, 230), draw.scaled_mask(draw.blurred(band, 40), 0.35))
    big = _big(image)
    d = ImageDraw.Draw(big)
    s = draw.SUPER
    for _ in range(220):
        x, y = rng.uniform(0, SIZE[0]), rng.uniform(0, SIZE[1] - 60)
        r = rng.choice([0.7, 0.9, 1.1, 1.4])
        c = rng.choice([(255, 255, 255), (255, 246, 200), (210, 220, 255)])
        d.ellipse([(x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s], fill=c)
    for _ in range(16):
        x, y = rng.uniform(20, SIZE[0] - 20), rng.uniform(20, SIZE[1] - 150)
        _star(d, s, x, y, rng.uniform(5, 9), (255, 240, 170), 4, 0.28)
    image = _small(big)
    # The moon with its glow, and a pale ringed planet far off.
    draw.fill(image, (200, 200, 255), draw.scaled_mask(draw.blurred(draw.ellipse_mask(SIZE, (640, 30, 780, 170)), 25), 0.5))
    moon = draw.minus(draw.ellipse_mask(SIZE, (670, 56, 750, 136)), draw.ellipse_mask(SIZE, (692, 44, 772, 124)))
    draw.fill(image, (255, 240, 180), moon)
    draw.fill(image, (226, 170, 190), draw.ellipse_mask(SIZE, (96, 120, 146, 170)))
    ring = draw.mask(SIZE, lambda d, s: d.ellipse([74 * s, 138 * s, 168 * s, 152 * s], outline=255, width=3 * s))
    ring = ImageChops.subtract(ring, draw.ellipse_mask(SIZE, (96, 120, 146, 146)))
    draw.fill(image, (250, 220, 200), ring)
    draw.fill(image, (52, 44, 100), _wave_mask(SIZE[1] - 80, 16, 1.2, 0.6))
    draw.fill(image, (40, 34, 84), _wave_mask(SIZE[1] - 46, 12, 0.9, 0.1))
    return _inset(image, 0.45)


def backgrounds():
    """p0000 to p0002, by page index: the night sky, the meadow (the page shown first) and the sea."""
    return {"p0000": night(), "p0001": meadow(), "p0002": sea()}
