"""Paints every image data file of data2/ and writes them with the contact sheets."""
from . import buttons, frame, furniture, labels, licences, p2file, pages, sets, sheets, stickers, titles


def pictures():
    """File name (without ".dat") to RGB picture, for every image data file."""
    made = {}
    for set_index, sticker_set in enumerate(sets.SETS):
        for index, sticker in enumerate(sticker_set.stickers):
            made[furniture.sticker_name(set_index, index)] = stickers.sticker_image(sticker)
            made[furniture.face_name(set_index, index)] = buttons.palette_face(set_index, index)
        made[furniture.tab_name(set_index)] = buttons.tab_face(set_index)
    made.update(buttons.tool_faces())
    title = titles.picture()
    made[furniture.START.face] = buttons.start_face(title)
    made["m0005"] = title
    made["m0001"] = titles.backdrop()
    made["m0006"] = frame.horizontal_bars()
    made["m0003"] = frame.side_bars()
    made["m0002"] = frame.corner_pieces()
    backgrounds = pages.backgrounds()
    made.update(backgrounds)
    made["b0017"] = labels.page_labels(backgrounds)
    return made


def make(out, sheet_folder, resources):
    made = pictures()
    for name, picture in sorted(made.items()):
        p2file.write(out / f"{name}.dat", picture)
    licences.write(out.parent / "Licences.txt")
    sheets.write(made, sheet_folder, resources)
