"""Checks the generated resources and the song as files: the forms the
resource compiler and the program need, the sizes the dialogs are laid out for,
and a song that the program's MIDI reader accepts and can loop."""
import os
import re
import struct
import subprocess
import sys
import wave
from pathlib import Path

import pytest
from PIL import Image, ImageChops

from test_data_files import picture as data_picture

RESOURCES = Path(os.environ.get("PLAKORA_RESOURCES", "../../build/generated/resources"))
DIST = Path(os.environ.get("PLAKORA_DIST", "../../build/dist"))
SOURCE = Path(__file__).resolve().parents[2]
SCRIPT = SOURCE / "resources" / "Plakora2.rc"
GENERATOR = SOURCE / "tools" / "art" / "make_resources.py"

SMALL_FACES = ["AboutDialogBkg", "NewStkrDialogBkg", "MoveStkrDialogBkg", "FlipStkrDialogBkg",
               "RemoveStkrDialogBkg", "NoMoreDialogBkg"]
BITMAPS = {**{name: (360, 360) for name in SMALL_FACES},
           "EndingScrnDialogBkg": (1024, 768),
           "OKButtonUp": (128, 50), "OKButtonDown": (128, 50),
           "QuitButtonUp": (124, 52), "QuitButtonDown": (124, 52)}
CURSORS = ["ArrowCursor", "HandCursor", "HandCursor2", "HourCursor", "RemoveCursor", "FlipCursor"]
# name: bytes of samples the sound should come close to
SOUNDS = {"ClearWAVE": 9279, "FlipWAVE": 3410, "PeelWAVE": 2891, "RemoveWAVE": 2810, "StickWAVE": 935,
          "SelectWAVE": 980, "CantWAVE": 6615}
# where each face's button stands: x, y, width, height
BUTTON_PLACES = {**{name: ((114, 296, 128, 50), "OKButtonUp") for name in SMALL_FACES},
                 "EndingScrnDialogBkg": ((450, 696, 124, 52), "QuitButtonUp")}


# ------------------------------------------------------------------ bitmaps

def bitmap_header(path):
    data = path.read_bytes()
    magic, file_size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    return dict(magic=magic, file_size=file_size, length=len(data), offset=offset, header_size=size,
                width=width, height=height, planes=planes, bits=bits, compression=compression)


@pytest.mark.parametrize("name, size", BITMAPS.items())
def test_every_bitmap_is_24_bit_uncompressed_at_its_exact_size(name, size):
    header = bitmap_header(RESOURCES / f"{name}.bmp")
    assert header["magic"] == b"BM"
    assert header["header_size"] == 40
    assert (header["width"], abs(header["height"])) == size
    assert (header["planes"], header["bits"], header["compression"]) == (1, 24, 0)
    stride = (size[0] * 3 + 3) // 4 * 4
    assert header["length"] == header["file_size"] == header["offset"] + stride * size[1]


@pytest.mark.parametrize("face, place", BUTTON_PLACES.items())
def test_a_faces_button_place_is_plain_and_matches_the_buttons_own_corners(face, place):
    (x, y, width, height), button = place
    area = Image.open(RESOURCES / f"{face}.bmp").convert("RGB").crop((x, y, x + width, y + height))
    colours = area.getcolors(maxcolors=1)
    assert colours is not None, "the button's place holds more than one colour"
    corner = Image.open(RESOURCES / f"{button}.bmp").convert("RGB").getpixel((0, 0))
    assert colours[0][1] == corner


@pytest.mark.parametrize("face", list(BUTTON_PLACES))
def test_every_face_is_a_picture_not_a_flat_fill(face):
    picture = Image.open(RESOURCES / f"{face}.bmp").convert("RGB")
    assert len(picture.getcolors(maxcolors=1 << 20)) > 500


@pytest.mark.parametrize("up, down", [("OKButtonUp", "OKButtonDown"), ("QuitButtonUp", "QuitButtonDown")])
def test_a_pressed_button_looks_different_from_a_released_one(up, down):
    released = Image.open(RESOURCES / f"{up}.bmp").convert("RGB")
    pressed = Image.open(RESOURCES / f"{down}.bmp").convert("RGB")
    changed = sum(a != b for a, b in zip(released.getdata(), pressed.getdata()))
    assert changed > released.width * released.height // 10


# ---------------------------------------------------------- icon and cursors

def icon_images(path, kind):
    """The images of an icon (kind 1) or cursor (kind 2) file, each with its
    directory entry and the AND mask read from its bitmap."""
    data = path.read_bytes()
    reserved, file_kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, file_kind) == (0, kind)
    images = []
    for index in range(count):
        width, height, _, _, field1, field2, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * index)
        width, height = width or 256, height or 256
        size, bmp_width, bmp_height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, offset)
        assert (size, bmp_width, bmp_height, planes, compression) == (40, width, 2 * height, 1, 0)
        colour_bytes = (width * bits + 31) // 32 * 4 * height
        mask_stride = (width + 31) // 32 * 4
        assert length == 40 + colour_bytes + mask_stride * height
        mask_start = offset + 40 + colour_bytes
        mask = data[mask_start:mask_start + mask_stride * height]

        def transparent(x, y, mask=mask, stride=mask_stride, height=height):
            row = height - 1 - y
            return bool(mask[row * stride + x // 8] & (0x80 >> (x % 8)))
        images.append(dict(width=width, height=height, hotspot=(field1, field2), transparent=transparent))
    return images


def test_the_icon_holds_16_32_and_48_pixel_images_with_see_through_corners():
    images = icon_images(RESOURCES / "Plakora2.ico", 1)
    assert sorted((i["width"], i["height"]) for i in images) == [(16, 16), (32, 32), (48, 48)]
    for image in images:
        assert image["transparent"](0, 0)
        assert not image["transparent"](image["width"] // 2, image["height"] // 2)


@pytest.mark.parametrize("name", CURSORS)
def test_every_cursor_is_32_by_32_with_its_hot_spot_on_the_shape(name):
    (image,) = icon_images(RESOURCES / f"{name}.cur", 2)
    assert (image["width"], image["height"]) == (32, 32)
    x, y = image["hotspot"]
    assert 0 <= x < 32 and 0 <= y < 32
    near = [(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if 0 <= x + dx < 32 and 0 <= y + dy < 32]
    assert any(not image["transparent"](*p) for p in near), "the hot spot is away from the shape"
    clear = sum(image["transparent"](px, py) for px in range(32) for py in range(32))
    assert 100 < clear < 900, "the AND mask should leave the space round the shape transparent"


def test_the_arrows_hot_spot_is_its_top_left_tip():
    (image,) = icon_images(RESOURCES / "ArrowCursor.cur", 2)
    x, y = image["hotspot"]
    assert x <= 3 and y <= 3


# ------------------------------------------------------------------- sounds

@pytest.mark.parametrize("name, expected", SOUNDS.items())
def test_every_sound_is_8_bit_mono_pcm_at_22050_of_about_its_length(name, expected):
    data = (RESOURCES / f"{name}.wav").read_bytes()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE"
    assert struct.unpack_from("<H", data, 20)[0] == 1, "not plain PCM"
    with wave.open(str(RESOURCES / f"{name}.wav")) as sound:
        assert (sound.getnchannels(), sound.getsampwidth(), sound.getframerate()) == (1, 1, 22050)
        assert abs(sound.getnframes() - expected) <= expected * 0.15


@pytest.mark.parametrize("name", SOUNDS)
def test_every_sound_is_heard_without_clipping_or_clicks(name):
    with wave.open(str(RESOURCES / f"{name}.wav")) as sound:
        samples = [b - 128 for b in sound.readframes(sound.getnframes())]
    peak = max(abs(s) for s in samples)
    assert 0.4 * 128 < peak < 0.9 * 128
    assert abs(samples[0]) <= 2 and abs(samples[-1]) <= 2, "a sound must start and end on silence"


# --------------------------------------------------------------------- song

class MidiError(Exception):
    pass


def read_vlq(data, pos, end):
    value = 0
    while True:
        if pos >= end or value > 0x7FFFFF:
            raise MidiError(f"bad variable-length quantity at {pos}")
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if byte < 0x80:
            return value, pos


def read_track(data):
    """Walks one track's events; returns what the song checks need, or raises
    MidiError where the program's reader would refuse the track."""
    pos, end = 0, len(data)
    tick = 0
    running = None
    track = dict(tempos=[], programs=[], end_tick=None, hanging=set(), notes=0, note_channels=set())
    while True:
        delta, pos = read_vlq(data, pos, end)
        tick += delta
        if pos >= end:
            raise MidiError("no event after a delta time")
        first = data[pos]
        pos += 1
        if first == 0xFF:
            if pos >= end:
                raise MidiError("meta event without a type")
            kind = data[pos]
            pos += 1
            length, pos = read_vlq(data, pos, end)
            body = data[pos:pos + length]
            if len(body) < length:
                raise MidiError("meta event data cut short")
            pos += length
            if kind == 0x2F:
                if length != 0 or pos != end:
                    raise MidiError("end of track is not the last thing in the chunk")
                track["end_tick"] = tick
                return track
            if kind == 0x51:
                track["tempos"].append((tick, int.from_bytes(body[:3], "big")))
        elif first in (0xF0, 0xF7):
            length, pos = read_vlq(data, pos, end)
            if pos + length > end:
                raise MidiError("system-exclusive data cut short")
            pos += length
        elif first > 0xF0:
            raise MidiError(f"incorrect first byte {first:#x}")
        else:
            if first >= 0x80:
                running = first
                if pos >= end:
                    raise MidiError("channel message without data")
                first = data[pos]
                pos += 1
            if running is None or first >= 0x80:
                raise MidiError("data byte without a status")
            values = [first]
            if not 0xC0 <= running <= 0xDF:
                if pos >= end or data[pos] >= 0x80:
                    raise MidiError("second data byte missing")
                values.append(data[pos])
                pos += 1
            kind, channel = running & 0xF0, running & 0x0F
            if kind == 0xC0:
                track["programs"].append((channel, values[0]))
            elif kind == 0x90 and values[1] > 0:
                track["hanging"].add((channel, values[0]))
                track["notes"] += 1
                track["note_channels"].add(channel)
            elif kind in (0x80, 0x90):
                track["hanging"].discard((channel, values[0]))


def read_song(data):
    if data[:4] != b"MThd" or struct.unpack_from(">I", data, 4)[0] != 6:
        raise MidiError("no header chunk")
    song_format, count, division = struct.unpack_from(">hhh", data, 8)
    if division <= 0:
        raise MidiError("time-code division")
    pos = 14
    tracks = []
    for _ in range(count):
        if data[pos:pos + 4] != b"MTrk":
            raise MidiError("not a track chunk")
        length = struct.unpack_from(">I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise MidiError("track chunk cut short")
        tracks.append(read_track(body))
        pos += 8 + length
    if pos != len(data):
        raise MidiError("bytes after the last track")
    return dict(format=song_format, division=division, tracks=tracks)


def seconds(song):
    """The song's length from its ticks and its tempo changes."""
    tempos = sorted(t for track in song["tracks"] for t in track["tempos"])
    end = max(track["end_tick"] for track in song["tracks"])
    total, tick, tempo = 0.0, 0, 500000
    for at, value in tempos + [(end, None)]:
        total += (at - tick) * tempo / song["division"] / 1e6
        tick, tempo = at, value or tempo
    return total


def chunk(events):
    return b"MTrk" + struct.pack(">I", len(events)) + events


PERCUSSION_CHANNEL = 9
HEADER_ONE_TRACK = b"MThd" + struct.pack(">Ihhh", 6, 1, 1, 96)


@pytest.mark.parametrize("events, accepted", [
    # tempo, a note under running status, a short sysex, end of track
    (b"\x00\xff\x51\x03\x07\xa1\x20\x00\x90\x3c\x40\x60\x3c\x00\x00\xf0\x02\x7e\xf7\x00\xff\x2f\x00", True),
    (b"\x00\xc0\x05\x00\x90\x3c\x40\x60\x3c\x00", False),              # no end of track
    (b"\x00\x90\x3c\x40\x60\x3c\x00\x00\xff\x2f\x00\x00", False),     # bytes after the end
    (b"\x00\x3c\x40\x00\xff\x2f\x00", False),                         # data without a status
    (b"\x00\xf4\x00\xff\x2f\x00", False),                             # stray system byte
    (b"\xff\xff\xff\xff\x7f\xff\x2f\x00", False),                     # delta time too long
])
def test_the_song_checker_tells_good_tracks_from_bad(events, accepted):
    data = HEADER_ONE_TRACK + chunk(events)
    if accepted:
        assert read_song(data)["tracks"][0]["end_tick"] == 96
    else:
        with pytest.raises(MidiError):
            read_song(data)


@pytest.fixture(scope="module")
def song():
    return read_song((DIST / "Plakora2.mid").read_bytes())


def test_the_song_is_a_valid_format_1_file_with_a_tempo_and_instruments(song):
    assert song["format"] == 1
    assert len(song["tracks"]) >= 3
    assert song["tracks"][0]["tempos"], "the first track should set the tempo"
    instrument_tracks = [t for t in song["tracks"] if t["note_channels"] - {PERCUSSION_CHANNEL}]
    assert len(instrument_tracks) >= 2
    for track in instrument_tracks:
        melodic = track["note_channels"] - {PERCUSSION_CHANNEL}
        assert melodic <= {channel for channel, _ in track["programs"]}, "a track plays without choosing its instrument"


def test_the_song_lasts_about_a_minute(song):
    assert 50 <= seconds(song) <= 70


def test_the_song_loops_cleanly(song):
    ends = {track["end_tick"] for track in song["tracks"]}
    assert len(ends) == 1, "every track should end on the same tick"
    assert ends.pop() % (4 * song["division"]) == 0, "the song should end on a bar line"
    for track in song["tracks"]:
        assert not track["hanging"], "a note is still sounding at the end"


# ----------------------------------------------------- the resource script

EXPECTED_SCRIPT = {
    "ICON": {"100"},
    "CURSOR": set(CURSORS),
    "BITMAP": set(BITMAPS),
    "WAVE": set(SOUNDS),
}


def script_entries():
    pattern = re.compile(r'^\s*(\w+)\s+(ICON|CURSOR|BITMAP|WAVE)\s+"([^"]+)"', re.MULTILINE)
    return pattern.findall(SCRIPT.read_text())


def test_the_resource_script_names_every_resource_the_program_loads():
    found = {}
    for name, kind, _ in script_entries():
        found.setdefault(kind, set()).add(name)
    assert found == EXPECTED_SCRIPT
    assert "VERSIONINFO" in SCRIPT.read_text()


def test_every_file_the_resource_script_names_is_generated():
    missing = [file for _, _, file in script_entries() if not (RESOURCES / file).is_file()]
    assert not missing


def test_the_generator_makes_the_same_bytes_every_time(tmp_path):
    outputs = []
    for run in ("one", "two"):
        folder = tmp_path / run
        subprocess.run([sys.executable, "-B", str(GENERATOR), "--out", str(folder / "res"),
                        "--music", str(folder / "song.mid")], check=True)
        outputs.append({p.relative_to(folder): p.read_bytes() for p in folder.rglob("*") if p.is_file()})
    assert outputs[0] == outputs[1]
    assert len(outputs[0]) == 1 + 1 + len(CURSORS) + len(BITMAPS) + len(SOUNDS)


# ------------------------------------------------------------- hint stories

NEXT_ARROW_GREEN = (52, 178, 70)


def face_picture(name):
    return Image.open(RESOURCES / f"{name}.bmp").convert("RGB")


def count(picture, box, wanted):
    return sum(1 for colour in picture.crop(box).getdata() if wanted(colour))


def test_the_page_full_notice_shows_a_full_page_the_next_page_arrow_and_an_empty_page():
    face = face_picture("NoMoreDialogBkg")
    green = count(face, (150, 120, 210, 180), lambda c: sum(abs(a - b) for a, b in zip(c, NEXT_ARROW_GREEN)) < 30)
    assert green > 150, "the bottom bar's green arrow is not in the middle"
    # The full page holds many colours of stickers; the empty one only its sky and meadow.
    full = face.crop((30, 70, 140, 228)).getcolors(maxcolors=1 << 16)
    empty = face.crop((236, 76, 326, 224)).getcolors(maxcolors=1 << 16)
    assert len(full) > 1000 and len(empty) < 100


def test_the_new_sticker_hint_numbers_its_two_taps_from_left_to_right():
    face = face_picture("NewStkrDialogBkg")
    # Each tap has its own numbered sun-yellow dot under a finger: one by the
    # palette on the left, one on the page on the right.
    yellow = lambda c: sum(abs(a - b) for a, b in zip(c, (255, 214, 92))) < 20
    assert count(face, (96, 164, 136, 204), yellow) > 120
    assert count(face, (288, 194, 328, 234), yellow) > 120


def position_of(part, picture):
    """Where part lies pixel for pixel in picture (its top-left corner), or None."""
    first_row = part.crop((0, 0, part.width, 1)).tobytes()
    for y in range(picture.height - part.height + 1):
        row = picture.crop((0, y, picture.width, y + 1)).tobytes()
        at = row.find(first_row)
        while at != -1:
            x = at // 3
            if at % 3 == 0 and ImageChops.difference(picture.crop((x, y, x + part.width, y + part.height)),
                                                     part).getbbox() is None:
                return x, y
            at = row.find(first_row, at + 1)
    return None


def alike(a, b, leave_out=(0, 0, 0, 0)):
    """The share of two pictures' pixels that are nearly the same, but for a box left out."""
    left, top, right, bottom = leave_out
    pairs = [(p, q) for k, (p, q) in enumerate(zip(a.getdata(), b.getdata()))
             if not (left <= k % a.width < right and top <= k // a.width < bottom)]
    return sum(1 for p, q in pairs if sum(abs(i - j) for i, j in zip(p, q)) <= 24) / len(pairs)


# The sticker on the page before the tap and on the page after it, and the
# flip tool's pointer on the first (in the first box's own coordinates).
FLIP_BEFORE, FLIP_AFTER, FLIP_POINTER = (37, 116, 129, 204), (231, 116, 323, 204), (35, 38, 87, 90)


def test_the_flip_hint_turns_one_sticker_round_in_its_place_beside_the_flip_tools_own_button():
    face = face_picture("FlipStkrDialogBkg")
    # The album's flip button as it looks while the tool is on (sunk in its
    # ring), between the two pages: inside its body, pixel for pixel.
    pressed_body = data_picture("b0003").crop((10, 70, 54, 110))
    at = position_of(pressed_body, face)
    assert at is not None and FLIP_BEFORE[2] < at[0] and at[0] + pressed_body.width < FLIP_AFTER[0], at
    # The same sticker in the same place on both pages: turned round, it
    # matches; as it is, it does not (a sticker moved would match neither way).
    before, after = face.crop(FLIP_BEFORE), face.crop(FLIP_AFTER)
    assert alike(before, after.transpose(Image.FLIP_LEFT_RIGHT), FLIP_POINTER) > 0.8
    assert alike(before, after, FLIP_POINTER) < 0.5
