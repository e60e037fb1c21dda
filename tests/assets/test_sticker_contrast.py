"""Every sticker stands off every ground it is shown on: its palette face and
the three pages.

A sticker's edge has two tones: the outermost ring of its cut and, just
inside it, its white border. Where the ground is dark the white stands off
it, where it is pale the outline must, and no single colour can do both, so
each ground pixel next to the edge is measured by the larger of its two
contrast ratios (luminance contrast, as for text on a screen): against the
ring pixel beside it and against the border pixel inside that. A sticker
stands off a ground when nine tenths of its edge reach the limit; the
outline's own figure is reported beside it.

On the pages a sticker is laid all over each page on a grid of places and
the worst place counts. On a palette face the sticker is found as the pixels
its released and hover looks share (the body is lighter when hovered, the
sticker the same), and measured in the released, hover and pressed looks
(chosen has the released body).

    python3 test_sticker_contrast.py

prints the worst figures of every set.
"""
from functools import lru_cache

import pytest
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageStat

from test_data_files import MAGENTA, PER_SET, PLUS, SETS, clear_mask, contrast, palette_face, picture, sticker

PAGES = {"p0000": "night", "p0001": "meadow", "p0002": "sea"}
PLACE_STEP = 22
PALETTE_CELL = 60
# The body of a palette face a pixel inside its soft edge, raised and
# pressed (the body sinks 2 pixels, its picture moves down and right by 2).
RAISED_BODY, PRESSED_BODY, BODY_RADIUS = (9, 8, 50, 48), (9, 10, 50, 50), 11
# Inside it, clear of the ring some sets wear along the body's edge.
INSIDE_RING = (13, 12, 46, 44)
FACE_LOOKS = ((0, (0, 0), RAISED_BODY), (1, (0, 0), RAISED_BODY), (2, (2, 2), PRESSED_BODY))

# The least contrast nine tenths of an edge must reach, on a face and on a page.
FACE_EDGE = 3.0
PAGE_EDGE = 3.0
SHARE = 0.1  # of an edge that may fall short


def grown(mask, kernel=None):
    return mask.filter(kernel or ImageFilter.MaxFilter(3))


def edge_points(opaque):
    """For each clear pixel beside the picture (opaque: an "L" mask):
    (that pixel, the ring pixel beside it, the pixel of the next ring in)."""
    clear = ImageChops.invert(opaque)
    ring = ImageChops.multiply(grown(clear), opaque)
    second = ImageChops.subtract(ImageChops.multiply(grown(ring), opaque), ring)
    beside = ImageChops.multiply(grown(opaque, PLUS), clear)
    ring, second = ring.load(), second.load()
    width, height = opaque.size
    found = []
    for index, value in enumerate(beside.getdata()):
        if not value:
            continue
        x, y = index % width, index // width
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            r = (x + dx, y + dy)
            if 0 <= r[0] < width and 0 <= r[1] < height and ring[r]:
                inward = [(r[0] + dx, r[1] + dy), (r[0] + dx + dy, r[1] + dy + dx), (r[0] + dx - dy, r[1] + dy - dx),
                          (r[0] + dy, r[1] + dx), (r[0] - dy, r[1] - dx)]
                inner = next((p for p in inward if 0 <= p[0] < width and 0 <= p[1] < height and second[p]), r)
                found.append(((x, y), r, inner))
                break
    return found


def stand_off(ground, ring, inner):
    return max(contrast(ground, ring), contrast(ground, inner))


def low(figures):
    """The figure the faintest tenth of the edge lies at or below."""
    ordered = sorted(figures)
    return ordered[min(len(ordered) - 1, int(len(ordered) * SHARE))]


# ------------------------------------------------------------------ on a page

def edge_by_colours(image):
    """A keyed sticker's edge, grouped by its two tones: (ring colour, inner
    colour) to a mask of the clear pixels they edge."""
    pixels = image.load()
    masks = {}
    for clear, ring, inner in edge_points(ImageChops.invert(clear_mask(image))):
        colours = (pixels[ring], pixels[inner])
        if colours not in masks:
            masks[colours] = Image.new("L", image.size, 0)
        masks[colours].putpixel(clear, 255)
    return masks


_FAINT = {}


def faint_map(page, ring, inner, limit):
    """255 where a page pixel would hide an edge of these two tones, else 0."""
    key = (id(page), ring, inner, limit)
    if key not in _FAINT:
        faint = {colour: 255 if stand_off(colour, ring, inner) < limit else 0 for _, colour in page.getcolors(1 << 24)}
        mapped = Image.new("L", page.size)
        mapped.putdata([faint[colour] for colour in page.getdata()])
        _FAINT[key] = (page, mapped)  # the page kept, so its id stays its own
    return _FAINT[key][1]


@lru_cache(maxsize=None)
def page_picture(name):
    return picture(name)


def places(size, within, step=PLACE_STEP):
    """Top-left corners all over the page, the last row and column flush with its far edges."""
    def steps(length, room):
        return sorted(set(range(0, room - length + 1, step)) | {room - length})
    return [(left, top) for top in steps(size[1], within[1]) for left in steps(size[0], within[0])]


def worst_place(image, page, limit=PAGE_EDGE):
    """(share of the edge fainter than limit, top-left corner) at the sticker's
    worst place on the page: the first of the worst, at the top left if none is faint."""
    masks = edge_by_colours(image)
    total = sum(ImageStat.Stat(mask).sum[0] for mask in masks.values())
    maps = [(faint_map(page, ring, inner, limit), mask) for (ring, inner), mask in masks.items()]
    # Only places that reach a faint pixel can score.
    maps = [(faint, mask, faint.getbbox()) for faint, mask in maps if faint.getbbox()]
    worst = (0.0, (0, 0))
    for left, top in places(image.size, page.size):
        box = (left, top, left + image.width, top + image.height)
        faint = sum(ImageStat.Stat(faint.crop(box), mask).sum[0] for faint, mask, reach in maps
                    if reach[0] < box[2] and box[0] < reach[2] and reach[1] < box[3] and box[1] < reach[3])
        if faint / total > worst[0]:
            worst = (faint / total, (left, top))
    return worst


# ------------------------------------------------------------ on a palette face

def body_mask(box):
    mask = Image.new("L", (PALETTE_CELL, PALETTE_CELL), 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, BODY_RADIUS, fill=255)
    return mask


def unchanged_by_hover(face):
    """255 where the released and hover looks of a palette face are the same."""
    released, hover = (face.crop((k * PALETTE_CELL, 0, (k + 1) * PALETTE_CELL, PALETTE_CELL)) for k in range(2))
    return ImageChops.difference(released, hover).convert("L").point(lambda v: 0 if v else 255)


@lru_cache(maxsize=None)
def set_structure(s):
    """The ring some sets wear along the body's edge: what every face of the
    set keeps when hovered, there."""
    structure = ImageChops.invert(body_mask(INSIDE_RING))
    for k in range(PER_SET):
        structure = ImageChops.multiply(structure, unchanged_by_hover(picture(palette_face(s * PER_SET + k))))
    return structure


def face_figures(face, structure):
    """For each look of a palette face: (edge figures, outline figures) of
    its sticker against the body beside it."""
    cell = [face.crop((k * PALETTE_CELL, 0, (k + 1) * PALETTE_CELL, PALETTE_CELL)) for k in range(3)]
    same = unchanged_by_hover(face)
    sticker_mask = ImageChops.subtract(ImageChops.multiply(same, body_mask(RAISED_BODY)), structure)
    body = same.point(lambda v: 255 - v).load()  # only a pixel the hover changes is the body
    points = [p for p in edge_points(sticker_mask) if body[p[0]]]
    looks = []
    for k, (dx, dy), box in FACE_LOOKS:
        pixels, inside = cell[k].load(), body_mask(box).load()
        at = [(pixels[g[0] + dx, g[1] + dy], pixels[r[0] + dx, r[1] + dy], pixels[i[0] + dx, i[1] + dy])
              for g, r, i in points if inside[g[0] + dx, g[1] + dy]]
        looks.append(([stand_off(g, r, i) for g, r, i in at], [contrast(g, r) for g, r, _ in at]))
    return looks


# ------------------------------------------------------------------- the tests

STICKERS = range(SETS * PER_SET)


@pytest.mark.parametrize("n", STICKERS, ids=[sticker(n) for n in STICKERS])
def test_a_sticker_stands_off_its_palette_face_in_every_look(n):
    for k, (edge, _) in enumerate(face_figures(picture(palette_face(n)), set_structure(n // PER_SET))):
        assert low(edge) >= FACE_EDGE, f"look {k}: a tenth of the edge at {low(edge):.2f} or less"


@pytest.mark.parametrize("page", PAGES, ids=list(PAGES.values()))
def test_every_sticker_stands_off_the_page_wherever_it_lies(page):
    faint = {}
    for n in STICKERS:
        share, corner = worst_place(picture(sticker(n)), page_picture(page))
        if share > SHARE:
            faint[sticker(n)] = (f"{share:.0%}", corner)
    assert not faint, f"{len(faint)} stickers fade into the {PAGES[page]}: {dict(list(faint.items())[:8])}"


def disc(ring):
    """A white disc sticker on the key, its outermost ring in ring's colour."""
    image = Image.new("RGB", (40, 40), MAGENTA)
    ImageDraw.Draw(image).ellipse((2, 2, 37, 37), fill=ring)
    ImageDraw.Draw(image).ellipse((3, 3, 36, 36), fill=(255, 255, 255))
    return image


def test_the_measures_find_a_white_sticker_without_an_outline_lost_on_a_white_cloud():
    cloud = Image.new("RGB", (120, 80), (255, 255, 255))
    ImageDraw.Draw(cloud).rectangle((70, 0, 119, 79), fill=(40, 40, 100))
    assert worst_place(disc((255, 255, 255)), cloud) == (1.0, (0, 0))
    assert worst_place(disc((72, 80, 116)), cloud)[0] == 0.0
    # On the dark stripe the white border stands off, outline or not.
    assert worst_place(disc((255, 255, 255)), cloud.crop((70, 0, 120, 80)))[0] == 0.0
    face = Image.new("RGB", (240, 60))
    for k, body in enumerate(((250, 236, 220), (255, 246, 236), (240, 228, 212))):
        face.paste(body, (k * 60, 0, k * 60 + 60, 60))
        shift = 2 if k == 2 else 0
        sticker_picture = disc((255, 255, 255))
        face.paste(sticker_picture, (k * 60 + 10 + shift, 9 + shift), ImageChops.invert(clear_mask(sticker_picture)))
    assert all(low(edge) < 1.3 for edge, _ in face_figures(face, Image.new("L", (PALETTE_CELL, PALETTE_CELL), 0)))


def report():
    for s in range(SETS):
        faces = {}
        for n in range(s * PER_SET, (s + 1) * PER_SET):
            looks = face_figures(picture(palette_face(n)), set_structure(s))
            faces[n] = (min(low(edge) for edge, _ in looks), min(low(outline) for _, outline in looks))
        edge, outline = (min(faces, key=lambda n, k=k: faces[n][k]) for k in (0, 1))
        print(f"set {s + 1} on its faces: edge {faces[edge][0]:.2f} ({sticker(edge)}), "
              f"outline alone {faces[outline][1]:.2f} ({sticker(outline)})")
    # A sticker's edge stands off a page at its worst place at least as
    # much as against the page's worst pixel.
    pairs = {}
    for n in STICKERS:
        for colours, mask in edge_by_colours(picture(sticker(n))).items():
            pairs[colours] = pairs.get(colours, 0) + ImageStat.Stat(mask).sum[0] / 255
    for page, name in PAGES.items():
        colours = [colour for _, colour in page_picture(page).getcolors(1 << 24)]
        for (ring, inner), count in sorted(pairs.items(), key=lambda item: -item[1]):
            print(f"{name}: an edge of {ring} round {inner} ({count:.0f} edge pixels in all) stands off every pixel "
                  f"at least {min(stand_off(c, ring, inner) for c in colours):.2f}; the outline alone "
                  f"{min(contrast(c, ring) for c in colours):.2f}, the white alone "
                  f"{min(contrast(c, inner) for c in colours):.2f}")


if __name__ == "__main__":
    report()
