"""The image data files of data2/ as the program will read them.

Every file the start-up check asks for must be there, in the program's own
form (a bitmap file layout typed "P2", 24-bit, uncompressed, rows right after
the 54 header bytes) and exactly as large as the cells drawn from it. Stickers
must cut cleanly on the magenta key, faces must match the ground they are
drawn on, and the generator must make the same bytes every time.
"""
import hashlib
import io
import os
import struct
import subprocess
import sys
import tempfile
from functools import lru_cache
from pathlib import Path

import pytest
from PIL import Image, ImageChops, ImageDraw, ImageFilter

REPO = Path(__file__).resolve().parents[2]
DIST = Path(os.environ.get("PLAKORA_DIST", REPO / "build" / "dist"))
DATA = DIST / "data2"
GENERATOR = REPO / "tools" / "art" / "make_data.py"

MAGENTA = (255, 0, 255)
SETS, PER_SET = 8, 28


def sticker(n):
    return f"s{n // PER_SET + 1:02d}{n % PER_SET + 1:02d}"


def palette_face(n):
    return f"b{n // PER_SET + 1:02d}{n % PER_SET + 1:02d}"


TOOLS = {  # command: (file, x, y, cell width, cell height)
    1001: ("b0015", 13, 20, 128, 50),
    1002: ("b0014", 885, 15, 64, 60),
    1003: ("b0001", 416, 15, 64, 60),
    1004: ("b0003", 481, 15, 64, 60),
    1005: ("b0016", 546, 15, 64, 60),
    1006: ("b0012", 951, 15, 64, 60),
    1007: ("b0018", 350, 694, 64, 60),
    1008: ("b0002", 609, 694, 64, 60),
}
TAB_X = (150, 215, 280, 345, 619, 684, 749, 814)


def palette_position(k):
    if k < 9:
        return 15, 109 + 65 * k
    if k < 14:
        return 15 + 65 * (k - 9), 694
    if k < 19:
        return 689 + 65 * (k - 14), 694
    return 949, 629 - 65 * (k - 19)


# Every required data file in the order of the start-up check, with the size
# its cells need (None for stickers, whose size is their own).
REQUIRED = (
    [(sticker(n), None) for n in range(SETS * PER_SET)]
    + [(f"p{k:04d}", (844, 588)) for k in range(3)]
    + [("b0015", (128, 100))]
    + [(name, (64, 120)) for name in ("b0014", "b0001", "b0003", "b0016", "b0012", "b0018", "b0002")]
    + [(f"b{k:04d}", (60, 130)) for k in range(4, 12)]
    + [(palette_face(n), (240, 60)) for n in range(SETS * PER_SET)]
    + [("m0006", (1024, 180)), ("m0003", (180, 588)), ("m0005", (460, 468)), ("m0001", (460, 468)),
       ("b0017", (196, 1040)), ("m0002", (32, 8)), ("b0013", (124, 100))]
)


class P2Image:
    """A picture read from the program's image data file form."""

    def __init__(self, data):
        if len(data) < 54:
            raise ValueError("shorter than its headers")
        (self.type, self.file_size_field, _, _, self.offset) = struct.unpack_from("<2sIHHI", data, 0)
        (self.info_size, self.width, self.height, self.planes, self.bit_count, self.compression,
         ) = struct.unpack_from("<IiiHHI", data, 14)
        self.stride = (3 * self.width + 3) // 4 * 4
        self.length = len(data)
        self.data = data

    def pixel(self, x, y):
        """(red, green, blue) of pixel x, y counted from the top left."""
        at = 54 + (self.height - 1 - y) * self.stride + 3 * x
        b, g, r = self.data[at:at + 3]
        return r, g, b

    def rows(self):
        """Each row top first as a list of (red, green, blue)."""
        for y in range(self.height):
            at = 54 + (self.height - 1 - y) * self.stride
            row = self.data[at:at + 3 * self.width]
            yield [(row[i + 2], row[i + 1], row[i]) for i in range(0, len(row), 3)]

    def pixel_bytes(self):
        return self.data[54:]


@lru_cache(maxsize=None)
def read(name):
    return P2Image((DATA / f"{name}.dat").read_bytes())


@pytest.mark.parametrize("name,size", REQUIRED, ids=[name for name, _ in REQUIRED])
def test_every_required_file_is_in_the_programs_image_form_at_its_size(name, size):
    path = DATA / f"{name}.dat"
    assert path.is_file(), f"{path} is missing"
    image = read(name)
    assert image.type == b"P2"
    assert (image.info_size, image.planes, image.bit_count, image.compression) == (40, 1, 24, 0)
    assert image.offset == 54
    assert image.length == 54 + image.stride * image.height
    if size is not None:
        assert (image.width, image.height) == size
    else:
        assert 80 <= max(image.width, image.height) <= 160
        assert min(image.width, image.height) >= 30


def test_the_reader_finds_rows_stored_bottom_first_and_padded():
    # A 2 x 2 picture by hand: bottom row blue, green; top row red, white.
    rows = bytes([255, 0, 0, 0, 255, 0, 0, 0]) + bytes([0, 0, 255, 255, 255, 255, 0, 0])
    data = struct.pack("<2sIHHI", b"P2", 54 + 16, 0, 0, 54) + struct.pack(
        "<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0) + rows
    image = P2Image(data)
    assert [image.pixel(0, 0), image.pixel(1, 0), image.pixel(0, 1), image.pixel(1, 1)] == [
        (255, 0, 0), (255, 255, 255), (0, 0, 255), (0, 255, 0)]


def near_magenta(colour):
    r, g, b = colour
    return max(255 - r, g, 255 - b) <= 64


@pytest.mark.parametrize("n", range(SETS * PER_SET), ids=[sticker(n) for n in range(SETS * PER_SET)])
def test_a_sticker_is_a_picture_on_magenta_with_a_clear_edge_and_no_pink_fringe(n):
    image = read(sticker(n))
    rows = list(image.rows())
    edge = rows[0] + rows[-1] + [row[0] for row in rows] + [row[-1] for row in rows]
    assert all(colour == MAGENTA for colour in edge), "the outermost pixels must all be clear"
    pixels = [colour for row in rows for colour in row]
    opaque = [colour for colour in pixels if colour != MAGENTA]
    assert len(opaque) > len(pixels) // 4
    fringe = [colour for colour in opaque if near_magenta(colour)]
    assert not fringe, f"{len(fringe)} pixels close to the magenta key, such as {fringe[0]}"


def test_the_224_stickers_are_all_different_pictures():
    digests = {}
    for n in range(SETS * PER_SET):
        image = read(sticker(n))
        digest = hashlib.sha256(image.pixel_bytes()).hexdigest()
        assert digest not in digests, f"{sticker(n)} is the same picture as {digests[digest]}"
        digests[digest] = sticker(n)


def test_a_big_animal_makes_a_bigger_sticker_than_a_small_one():
    elephant, ladybird = read("s0201"), read("s0118")
    assert elephant.width * elephant.height > 2 * ladybird.width * ladybird.height


class Screen:
    """The album frame put together from its bars as the program draws them."""

    def __init__(self):
        self.top, self.sides = read("m0006"), read("m0003")

    def pixel(self, x, y):
        if y < 90:
            return self.top.pixel(x, y)
        if y >= 678:
            return self.top.pixel(x, y - 678 + 90)
        if x < 90:
            return self.sides.pixel(x, y - 90)
        if x >= 934:
            return self.sides.pixel(x - 934 + 90, y - 90)
        raise ValueError("inside the page window")


def cells(count, width, height, vertical):
    """Top-left corners of a face's cells."""
    return [((0, k * height) if vertical else (k * width, 0)) for k in range(count)]


def faces_on_the_frame():
    for name, x, y, width, height in TOOLS.values():
        yield name, x, y, width, height, cells(2, width, height, True)
    for k, tab_x in enumerate(TAB_X):
        yield f"b{k + 4:04d}", tab_x, 9, 60, 65, cells(2, 60, 65, True)
    for n in range(SETS * PER_SET):
        x, y = palette_position(n % PER_SET)
        yield palette_face(n), x, y, 60, 60, cells(4, 60, 60, False)
    yield "b0017", 414, 705, 196, 40, cells(26, 196, 40, True)


def test_every_face_on_the_frame_has_the_frames_pixels_at_its_corners():
    screen = Screen()
    wrong = []
    for name, x, y, width, height, origins in faces_on_the_frame():
        image = read(name)
        for cx, cy in origins:
            for dx, dy in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
                if image.pixel(cx + dx, cy + dy) != screen.pixel(x + dx, y + dy):
                    wrong.append((name, cx + dx, cy + dy))
    assert not wrong, f"faces that do not match the frame under them: {wrong[:8]}"


def test_the_frame_meets_the_page_window_in_one_colour_that_the_corner_pieces_continue():
    screen = Screen()
    corners = read("m0002")
    band = screen.pixel(89, 89)
    inner_edge = ([screen.pixel(x, 89) for x in range(89, 935)] + [screen.pixel(x, 678) for x in range(89, 935)]
                  + [screen.pixel(89, y) for y in range(89, 679)] + [screen.pixel(934, y) for y in range(89, 679)])
    assert set(inner_edge) == {band}
    # Frame f's outer corner pixel and the pixel at the quarter circle's centre.
    for frame, (outer, inner) in enumerate((((0, 0), (7, 7)), ((7, 0), (0, 7)), ((0, 7), (7, 0)), ((7, 7), (0, 0)))):
        assert corners.pixel(8 * frame + outer[0], outer[1]) == band
        assert corners.pixel(8 * frame + inner[0], inner[1]) == MAGENTA
    colours = {corners.pixel(x, y) for x in range(32) for y in range(8)}
    assert colours == {band, MAGENTA}, "a corner piece has only the band's colour and the clear key"


def test_the_title_picture_and_start_button_continue_what_lies_under_them():
    backdrop, title, start = read("m0001"), read("m0005"), read("b0013")
    for x, y in ((0, 0), (459, 0), (0, 467), (459, 467)):
        assert title.pixel(x, y) == backdrop.pixel((282 + x) % 8, (150 + y) % 8)
    for cell_y in (0, 50):
        for x, y in ((0, 0), (123, 0), (0, 49), (123, 49)):
            assert start.pixel(x, cell_y + y) == title.pixel(450 - 282 + x, 538 - 150 + y)


def difference(image, a, b, width, height):
    total = 0
    for y in range(height):
        for x in range(width):
            p, q = image.pixel(a[0] + x, a[1] + y), image.pixel(b[0] + x, b[1] + y)
            total += sum(abs(i - j) for i, j in zip(p, q))
    return total / (width * height * 3)


@pytest.mark.parametrize("name,count,width,height,vertical", [
    ("b0101", 4, 60, 60, False), ("b0828", 4, 60, 60, False), ("b0004", 2, 60, 65, True),
    ("b0015", 2, 128, 50, True), ("b0003", 2, 64, 60, True), ("b0013", 2, 124, 50, True)])
def test_each_look_of_a_button_is_clearly_different_from_the_others(name, count, width, height, vertical):
    image = read(name)
    origins = cells(count, width, height, vertical)
    for i in range(count):
        for j in range(i + 1, count):
            assert difference(image, origins[i], origins[j], width, height) > 4, (i, j)


def test_the_licences_go_with_the_program():
    text = (DIST / "Licences.txt").read_text(encoding="utf-8")
    for needed in ("Noto Color Emoji", "SIL OPEN FONT LICENSE Version 1.1", "Apache License", "Version 2.0"):
        assert needed in text


def test_the_generator_makes_the_same_bytes_every_time():
    with tempfile.TemporaryDirectory() as folder:
        runs = [Path(folder) / name for name in ("one", "two")]
        processes = [subprocess.Popen([sys.executable, "-B", str(GENERATOR), "--out", str(run / "data2"),
                                       "--sheets", str(run / "art"), "--resources", str(run / "none")])
                     for run in runs]
        assert [process.wait(timeout=240) for process in processes] == [0, 0]
        first, second = (sorted(p.name for p in (run / "data2").iterdir()) for run in runs)
        assert first == second and len(first) == len(REQUIRED)
        for name in first:
            assert (runs[0] / "data2" / name).read_bytes() == (runs[1] / "data2" / name).read_bytes(), name
        assert (runs[0] / "Licences.txt").read_bytes() == (runs[1] / "Licences.txt").read_bytes()


# ------------------------------------------------- stickers on the night page

NIGHT_SKY = (34, 40, 104)  # the top of the night page, its darkest sky


def picture(name):
    """The data file as a Pillow picture (its form is a bitmap file's but for the type field)."""
    data = bytearray((DATA / f"{name}.dat").read_bytes())
    data[:2] = b"BM"
    return Image.open(io.BytesIO(bytes(data))).convert("RGB")


def luminance(colour):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


PLUS = ImageFilter.Kernel((3, 3), [0, 1, 0, 1, 1, 1, 0, 1, 0], scale=1)


def grown(mask, steps):
    """The mask grown by steps pixels, about as far along a slant as straight."""
    for step in range(steps):
        mask = mask.filter(PLUS if step % 2 else ImageFilter.MaxFilter(3))
    return mask


def clear_mask(image):
    r, g, b = ImageChops.difference(image, Image.new("RGB", image.size, MAGENTA)).split()
    return ImageChops.invert(ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v else 0))


def on_night_sky(image):
    sky = Image.new("RGB", image.size, NIGHT_SKY)
    sky.paste(image, (0, 0), ImageChops.invert(clear_mask(image)))
    return sky


@pytest.mark.parametrize("n", range(SETS * PER_SET), ids=[sticker(n) for n in range(SETS * PER_SET)])
def test_on_the_night_sky_a_stickers_white_border_runs_even_all_round_without_a_pale_fringe(n):
    image = picture(sticker(n))
    clear = clear_mask(image)
    shown = on_night_sky(image).load()
    cut = ImageChops.subtract(grown(clear, 1), clear)
    band = ImageChops.subtract(grown(clear, 3), grown(clear, 1))
    fringe, broken = [], []
    for y in range(image.height):
        for x in range(image.width):
            colour = shown[x, y]
            white = min(colour) >= 240
            if cut.getpixel((x, y)) and not white and luminance(colour) > 0.45:
                fringe.append((x, y, colour))
            if band.getpixel((x, y)) and not white:
                broken.append((x, y, colour))
    assert not fringe, f"{len(fringe)} pale pixels along the cut, outside the white, such as {fringe[0]}"
    assert not broken, f"the white border is thin or tinted at {len(broken)} pixels, such as {broken[0]}"


def straight_cuts(image):
    """For each side but the bottom (things stand on it), the longest straight
    run of the cut along the sticker's box, as (run / length of the side,
    how many different colours of the picture lie just inside the border
    along it)."""
    clear = clear_mask(image).load()
    shown = image.load()
    width, height = image.size
    inside = max(4, round(max(width, height) / 26)) + 2
    columns = [x for x in range(width) if any(not clear[x, y] for y in range(height))]
    rows = [y for y in range(height) if any(not clear[x, y] for x in range(width))]
    left, right, top = columns[0], columns[-1], rows[0]
    sides = {"left": [(lambda d, y=y: (left + d, y)) for y in range(height)],
             "right": [(lambda d, y=y: (right - d, y)) for y in range(height)],
             "top": [(lambda d, x=x: (x, top + d)) for x in range(width)]}
    found = {}
    for side, rays in sides.items():
        best, run = [], []
        for ray in rays + [None]:
            if ray is not None and not clear[ray(0)]:
                run.append(ray)
                continue
            best, run = max(best, run, key=len), []
        colours = []
        for ray in best:
            colour = shown[ray(inside)]
            if min(colour) < 225 and (not colours or sum(abs(a - b) for a, b in zip(colour, colours[-1])) > 90):
                colours.append(colour)
        found[side] = (len(best) / len(rays), len(colours))
    return found


@pytest.mark.parametrize("n", range(SETS * PER_SET), ids=[sticker(n) for n in range(SETS * PER_SET)])
def test_a_stickers_cut_follows_its_picture_and_never_slices_through_it(n):
    # A slice through a picture crosses its bands and parts; the flat side
    # of a thing (a keyboard's frame, a lorry's back) is one or two colours.
    for side, (share, colours) in straight_cuts(picture(sticker(n))).items():
        assert share < 0.5 or colours < 6, f"a straight cut down the {side} across {colours} colours"


def test_the_cut_check_finds_a_picture_sliced_off_at_its_edge():
    bands = Image.new("RGB", (100, 90), MAGENTA)
    d = ImageDraw.Draw(bands)
    d.rounded_rectangle((1, 1, 98, 88), 44, fill=(255, 255, 255))
    d.rectangle((60, 1, 98, 88), fill=(255, 255, 255))
    for k, colour in enumerate(((230, 40, 40), (250, 150, 20), (240, 220, 30), (60, 180, 60), (30, 150, 230),
                                (130, 90, 220), (230, 40, 40), (250, 150, 20))):
        d.rectangle((8, 8 + 9 * k, 98, 16 + 9 * k), fill=colour)
    share, colours = straight_cuts(bands)["right"]
    assert share >= 0.5 and colours >= 6
    assert straight_cuts(bands)["left"][0] < 0.5


# ------------------------------------------------------- palette faces on the frame

# A released palette cell's body (left, top, right, bottom, lip included): the
# rim is sampled just inside its straight edges, where the frame lies under
# the face's white outline.
PALETTE_BODY = (8, 7, 52, 53)


def rim_points():
    left, top, right, bottom = PALETTE_BODY
    return ([(left + 1, y) for y in range(top + 12, bottom - 12)] + [(right - 2, y) for y in range(top + 12, bottom - 12)]
            + [(x, top + 1) for x in range(left + 12, right - 12)] + [(x, bottom - 2) for x in range(left + 12, right - 12)])


def rim_against_frame(set_index):
    """The mean luminance contrast and the mean colour distance between a
    set's released face rims and the frame under them."""
    screen = Screen()
    contrasts, distances = [], []
    for index in range(PER_SET):
        face = read(palette_face(28 * set_index + index))
        x, y = palette_position(index)
        for dx, dy in rim_points():
            rim, ground = face.pixel(dx, dy), screen.pixel(x + dx, y + dy)
            contrasts.append(contrast(rim, ground))
            distances.append(sum((a - b) ** 2 for a, b in zip(rim, ground)) ** 0.5)
    return sum(contrasts) / len(contrasts), sum(distances) / len(distances)


def test_every_sets_faces_stand_apart_from_the_frame_the_sea_as_well_as_the_rest():
    measured = [rim_against_frame(s) for s in range(SETS)]
    sea = measured[2]
    others = [m for s, m in enumerate(measured) if s != 2]
    assert all(c >= 1.3 for c, _ in measured), measured
    assert sea[0] >= sorted(c for c, _ in others)[len(others) // 2], "the sea's rim is fainter than most sets'"
    assert sea[1] >= 0.6 * sorted(d for _, d in others)[len(others) // 2], "the sea's faces are the frame's own colour"


def mean_rim(name, body, origin=(0, 0)):
    left, top, right, bottom = body
    points = [(left + 1, y) for y in range(top + 14, bottom - 14)] + [(right - 2, y) for y in range(top + 14, bottom - 14)]
    colours = [read(name).pixel(origin[0] + x, origin[1] + y) for x, y in points]
    return tuple(sum(c[k] for c in colours) / len(colours) for k in range(3))


def test_clear_wears_a_rim_of_its_own_beside_the_set_tabs_and_flip():
    clear = mean_rim("b0001", (7, 6, 57, 54))
    others = {"flip": mean_rim("b0003", (7, 6, 57, 54)), "remove": mean_rim("b0016", (7, 6, 57, 54))}
    for s in range(SETS):
        others[f"set {s + 1}"] = mean_rim(palette_face(28 * s), PALETTE_BODY)
        others[f"tab {s + 1}"] = mean_rim(f"b{s + 4:04d}", (7, 6, 53, 54))
    near = {name: round(sum((a - b) ** 2 for a, b in zip(clear, rim)) ** 0.5)
            for name, rim in others.items()}
    assert min(near.values()) >= 60, near
