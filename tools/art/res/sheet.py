"""A contact sheet of everything made here, for people to look at: the faces
with their buttons in place, both states of every button, the icon sizes, the
cursors enlarged with their hot spots, and the sound waves."""
from PIL import Image, ImageDraw

from . import dialogs, paint

GAP = 16
BACK = (52, 58, 78)


def _with_button(face, button, spot):
    picture = face.copy()
    picture.paste(button, spot[:2])
    return picture


def _wave_strip(samples, width=300, height=70):
    strip = Image.new("RGB", (width, height), (24, 28, 40))
    draw = ImageDraw.Draw(strip)
    middle = height // 2
    for x in range(width):
        part = samples[x * len(samples) // width:(x + 1) * len(samples) // width + 1]
        draw.line((x, middle - max(part) * middle, x, middle - min(part) * middle), fill=paint.SKY)
    draw.line((0, middle - 0.72 * middle, width, middle - 0.72 * middle), fill=(90, 60, 60))
    return strip


def make(pictures, icons, cursors, sounds, path):
    small = [n for n in ("AboutDialogBkg", "NewStkrDialogBkg", "MoveStkrDialogBkg", "FlipStkrDialogBkg",
                         "RemoveStkrDialogBkg", "NoMoreDialogBkg")]
    ending = _with_button(pictures["EndingScrnDialogBkg"], pictures["QuitButtonUp"], dialogs.QUIT_BUTTON)
    ending = ending.resize((512, 384), Image.LANCZOS)
    width = 3 * (360 + GAP) + GAP + 512 + GAP
    height = GAP + 2 * (360 + GAP) + 260
    sheet = Image.new("RGB", (width, height), BACK)
    draw = ImageDraw.Draw(sheet)
    label = paint.font(paint.DEJAVU, 13)
    for index, name in enumerate(small):
        x = GAP + (index % 3) * (360 + GAP)
        y = GAP + (index // 3) * (360 + GAP)
        sheet.paste(_with_button(pictures[name], pictures["OKButtonUp"], dialogs.OK_BUTTON), (x, y))
    right = GAP + 3 * (360 + GAP)
    sheet.paste(ending, (right, GAP))
    y = GAP + 384 + GAP
    for index, name in enumerate(("OKButtonUp", "OKButtonDown", "QuitButtonUp", "QuitButtonDown")):
        sheet.paste(pictures[name], (right + (index % 2) * 140, y + (index // 2) * 64))
    y += 2 * 64 + GAP
    x = right
    for picture in icons:
        sheet.paste(picture.resize((picture.width * 2, picture.height * 2), Image.NEAREST), (x, y),
                    picture.resize((picture.width * 2, picture.height * 2), Image.NEAREST))
        x += picture.width * 2 + GAP
    bottom = GAP + 2 * (360 + GAP)
    x = GAP
    for name, picture, (hx, hy) in cursors:
        big = picture.resize((96, 96), Image.NEAREST)
        tile = Image.new("RGB", (96, 96), (236, 240, 246))
        tile.paste(big, (0, 0), big)
        ImageDraw.Draw(tile).rectangle((hx * 3, hy * 3, hx * 3 + 2, hy * 3 + 2), outline=(255, 0, 0))
        sheet.paste(tile, (x, bottom))
        draw.text((x, bottom + 100), name, font=label, fill=paint.WHITE)
        x += 96 + GAP + 30
    y = bottom + 130
    for index, (name, samples) in enumerate(sounds.items()):
        sx = GAP + index * (250 + GAP)
        sheet.paste(_wave_strip(samples, 250), (sx, y))
        draw.text((sx + 4, y + 2), name, font=label, fill=paint.WHITE)
    sheet.save(path)
