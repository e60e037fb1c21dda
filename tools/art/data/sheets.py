"""Contact sheets: every picture on one page, and the two screens put together.

The screens are composed from the finished pictures exactly as the program
lays them out, so a face cut from the wrong ground or a bar that misses the
page window shows at once.
"""
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw

from . import furniture, glyphs, layout, sets

MAGENTA = (255, 0, 255)
SHEET = (232, 236, 244)
INK = (60, 70, 100)

DIALOG_FACES = ("AboutDialogBkg", "NewStkrDialogBkg", "MoveStkrDialogBkg", "FlipStkrDialogBkg",
                "RemoveStkrDialogBkg", "NoMoreDialogBkg")
ENDING_FACE = "EndingScrnDialogBkg"


def opaque(picture):
    """The mask of every pixel that is not exactly the magenta key."""
    r, g, b = ImageChops.difference(picture, Image.new("RGB", picture.size, MAGENTA)).split()
    return ImageChops.lighter(ImageChops.lighter(r, g), b).point(lambda v: 255 if v else 0)


def keyed(target, picture, position):
    target.paste(picture, position, opaque(picture))


def cell(picture, index, width, height, vertical=True):
    x, y = (0, index * height) if vertical else (index * width, 0)
    return picture.crop((x, y, x + width, y + height))


def _caption(d, position, text, size=22):
    d.text(position, text, font=glyphs.letter_font(size), fill=INK)


def contact_sheet(made):
    per_row, box = 14, 164
    block = 44 + 2 * box + 4 * 68 + 16
    width = 90 + per_row * box
    tools_height = 700
    sheet = Image.new("RGB", (width, block * len(sets.SETS) + tools_height), SHEET)
    d = ImageDraw.Draw(sheet)
    for s, sticker_set in enumerate(sets.SETS):
        top = s * block
        _caption(d, (10, top + 8), f"set {s + 1}: {sticker_set.name}")
        sheet.paste(made[furniture.tab_name(s)], (14, top + 44))
        for i in range(28):
            picture = made[furniture.sticker_name(s, i)]
            x = 90 + (i % per_row) * box + (box - picture.width) // 2
            y = top + 44 + (i // per_row) * box + (box - picture.height) // 2
            keyed(sheet, picture, (x, y))
        for i in range(28):
            x = 90 + (i % 7) * 256
            y = top + 44 + 2 * box + (i // 7) * 68
            sheet.paste(made[furniture.face_name(s, i)], (x, y))
    top = block * len(sets.SETS)
    _caption(d, (10, top + 8), "tool buttons, start, page labels, corner pieces")
    x = 10
    for name in [button.face for button in furniture.TOOLS] + [furniture.START.face]:
        picture = made[name]
        sheet.paste(picture, (x, top + 44))
        _caption(d, (x, top + 44 + picture.height + 4), name, 16)
        x += picture.width + 24
    labels = made["b0017"]
    for k in range(layout.PAGE_LABEL_CELLS):
        column, row = divmod(k, 9)
        sheet.paste(cell(labels, k, 196, 40), (10 + column * 220, top + 200 + row * 50))
    corners = made["m0002"].resize((made["m0002"].width * 10, made["m0002"].height * 10), Image.NEAREST)
    sheet.paste(corners, (700, top + 200))
    return sheet


def title_screen(made):
    screen = Image.new("RGB", layout.SCREEN)
    tile = made["m0001"].crop((0, 0, layout.TILE, layout.TILE))
    for y in range(0, layout.SCREEN[1], layout.TILE):
        for x in range(0, layout.SCREEN[0], layout.TILE):
            screen.paste(tile, (x, y))
    screen.paste(made["m0005"], layout.TITLE_PICTURE)
    x, y, width, height = furniture.START.rect
    screen.paste(cell(made[furniture.START.face], 0, width, height), (x, y))
    return screen


# Which palette buttons the album sheet shows hovered and chosen.
SHOWN_HOVER, SHOWN_CHOSEN = 3, 12
SHOWN_STICKERS = ((0, 0, 120, 300), (0, 9, 520, 250), (5, 1, 560, 60), (0, 18, 300, 420),
                  (1, 0, 60, 330), (6, 3, 420, 120), (0, 25, 700, 380))


def album_screen(made):
    screen = Image.new("RGB", layout.SCREEN)
    bars, sides = made["m0006"], made["m0003"]
    screen.paste(cell(bars, 0, 1024, 90), layout.TOP_BAR)
    screen.paste(cell(bars, 1, 1024, 90), layout.BOTTOM_BAR)
    screen.paste(cell(sides, 0, 90, 588, vertical=False), layout.LEFT_BAR)
    screen.paste(cell(sides, 1, 90, 588, vertical=False), layout.RIGHT_BAR)
    page = made["p0001"].copy()
    for s, i, x, y in SHOWN_STICKERS:
        keyed(page, made[furniture.sticker_name(s, i)], (x, y))
    corners = made["m0002"]
    for frame, place in enumerate(layout.CORNER_PLACES):
        keyed(page, cell(corners, frame, layout.CORNER, layout.CORNER, vertical=False), place)
    screen.paste(page, layout.PAGE[:2])
    x, y, width, height = layout.PAGE_LABEL
    screen.paste(cell(made["b0017"], 1, width, height), (x, y))
    for button in furniture.TOOLS:
        x, y, width, height = button.rect
        screen.paste(cell(made[button.face], 0, width, height), (x, y))
    for s in range(len(sets.SETS)):
        x, y, width, height = furniture.tab_rect(s)
        screen.paste(cell(made[furniture.tab_name(s)], 1 if s == 0 else 0, width, height), (x, y))
    for i in range(28):
        state = 1 if i == SHOWN_HOVER else 3 if i == SHOWN_CHOSEN else 0
        screen.paste(cell(made[furniture.face_name(0, i)], state, 60, 60, vertical=False), furniture.palette_position(i))
    return screen


def _resource(folder, name):
    for path in sorted(Path(folder).glob("*")):
        if path.stem.lower() == name.lower() and path.suffix.lower() == ".bmp":
            try:
                return Image.open(path).convert("RGB")
            except OSError:
                return None
    return None


def with_dialogs(album, resources):
    """The album screen with every dialog face that exists beside it, each with its button."""
    faces = [(name, _resource(resources, name)) for name in DIALOG_FACES]
    faces = [(name, face) for name, face in faces if face is not None]
    ok = _resource(resources, "OKButtonUp")
    ending = _resource(resources, ENDING_FACE)
    quit_button = _resource(resources, "QuitButtonUp")
    if not faces and ending is None:
        return album
    width = album.width + 20 + 2 * 380
    height = max(album.height, 20 + 3 * 390)
    if ending is not None:
        height = max(height, album.height + 20 + ending.height // 2)
    sheet = Image.new("RGB", (width, height), SHEET)
    sheet.paste(album, (0, 0))
    for k, (name, face) in enumerate(faces):
        face = face.copy()
        if ok is not None:
            face.paste(ok, (114, 296))
        sheet.paste(face, (album.width + 20 + (k % 2) * 380, 10 + (k // 2) * 390))
    if ending is not None:
        ending = ending.copy()
        if quit_button is not None:
            ending.paste(quit_button, (450, 696))
        sheet.paste(ending.resize((ending.width // 2, ending.height // 2), Image.LANCZOS), (0, album.height + 20))
    return sheet


def write(made, folder, resources):
    contact_sheet(made).save(folder / "contact-sheet.png")
    title_screen(made).save(folder / "title.png")
    with_dialogs(album_screen(made), resources).save(folder / "album.png")
