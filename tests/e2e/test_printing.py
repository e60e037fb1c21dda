"""Printing the page for real: the print dialog, and the PDF that the test
printer "PDF" makes of the job, turned into a picture and compared with the
page the program should have printed."""

import subprocess
import time

import pytest
from PIL import Image, ImageChops, ImageStat

import printing
from album import (IDM_PRINT, PAGE, PAGE_FILES, Art, Sticker, on_screen, opaque_point, page_file, page_picture,
                   prepare, sticker_picture, tool_place, wait_for_button)
from plakora import wait_until

PRINT_BUTTON = tool_place(IDM_PRINT)
PAGE_FILE = PAGE_FILES[1]
PAGE_SIZE = PAGE[2:]
# Fine enough that even on a portrait sheet the printed page has more
# pixels than the print image: no detail is lost in the comparison.
RENDERING_DPI = 150

# The stickers on page 1. The flipped one is stored with a flipped value of
# 2 and every layer as 99, so that saving the page shows in the file; the
# last one reaches past the page's bottom right corner.
STICKERS = [
    Sticker(0, 100, 120),
    Sticker(1, 500, 300, True),
    Sticker(29, 160, 200),
    Sticker(60, 760, 500),
]


@pytest.fixture(scope="module", autouse=True)
def pdf_printer():
    """The test set-up's printer (tools/lib/printer.sh) is the default."""
    default = subprocess.run(["lpstat", "-d"], capture_output=True, text=True, timeout=30).stdout
    assert default.strip().endswith(": PDF"), \
        f"no default printer PDF ({default.strip()!r}): tools/test sets it up with plakora_start_printer"


@pytest.fixture
def copy(make_plakora):
    """The program on the album screen, page 1 holding the stickers, every
    hint already seen."""
    copy = make_plakora()
    prepare(copy, pages={1: page_file(STICKERS, layers=[99] * len(STICKERS), flipped_value=2)})
    copy.start()
    copy.key("Return")
    wait_for_button(copy, PRINT_BUTTON, Art(copy).tool(IDM_PRINT), timeout=20)
    return copy


def mean_difference(one, other):
    return max(ImageStat.Stat(ImageChops.difference(one, other)).mean)


def print_through_the_dialog(copy, orientation=None):
    """Clicks the print button, turns the paper if asked, presses OK and
    returns the job's PDF."""
    started = time.time()
    copy.click(PRINT_BUTTON[0] + PRINT_BUTTON[2] // 2, PRINT_BUTTON[1] + PRINT_BUTTON[3] // 2)
    printing.wait_for_print_dialog()
    if orientation is not None:
        printing.choose_orientation(orientation)
    printing.press_print_dialog("ok")
    return printing.wait_for_pdf(newer_than=started)


def test_p_saves_the_page_and_then_shows_the_print_dialog_already_set_to_landscape(copy):
    # A change the moment before: only the print's own save can have
    # written it when the dialog comes up.
    top = STICKERS[-1]
    copy.click(*on_screen(*opaque_point(Art(copy), top)), button=3, delay=0.1)
    copy.key("p", delay=0)
    printing.wait_for_print_dialog()
    # Bottom sticker first, the layers counted down to 11 at the top, any
    # flipped value other than 0 as 1.
    assert copy.read_bytes(PAGE_FILE) == page_file(STICKERS[:-1] + [top._replace(flipped=True)])

    controls = printing.dialog_controls(printing.PRINT_DIALOG_TITLE)
    all_pages, selection, pages, print_to_file = 1056, 1057, 1058, 1040
    assert controls[all_pages]["checked"] == 1
    assert not controls[pages]["enabled"] and not controls[selection]["enabled"]
    assert not controls[print_to_file]["visible"]

    properties = printing.open_printer_properties()
    assert printing.checked_orientation(properties) == "landscape"
    printing.close_printer_properties("cancel")
    printing.press_print_dialog("cancel")


def test_cancelling_the_print_dialog_logs_that_there_is_no_printer_and_prints_nothing(copy):
    started = time.time()
    copy.key("p")
    printing.press_print_dialog("cancel")
    wait_until(lambda: copy.log_contains("IDM_PRINT end"), 10, what="the print command to end")
    messages = copy.log_messages()
    job = messages.index("CPrinter::CPrinter: Printer Dialog")
    assert messages[job:job + 3] == ["CPrinter::CPrinter: Printer Dialog",
                                     "CPrinter::CPrinter: Unable to get a printer DC", "IDM_PRINT end"]
    # An accepted job is a PDF in about three seconds; give it more.
    time.sleep(5)
    assert printing.newest_pdf(newer_than=started) is None
    assert copy.running()
    assert copy.quit() == 0


@pytest.mark.parametrize("orientation", [None, "portrait"], ids=["as-preset-landscape", "turned-to-portrait"])
def test_the_print_button_prints_the_page_framed_with_rounded_corners_at_three_quarters_of_the_width_centred(
        copy, orientation):
    pdf = print_through_the_dialog(copy, orientation)
    info = printing.pdf_info(pdf)
    assert info["Title"] == printing.JOB_NAME
    assert info["Pages"] == "1"

    sheet = printing.pdf_to_image(pdf, dpi=RENDERING_DPI)
    sheet.save(copy.path(f"printed-{orientation or 'landscape'}.png"))
    paper_width, paper_height = sheet.size
    if orientation == "portrait":
        assert paper_width < paper_height
    else:
        assert paper_width > paper_height

    # The printer's printable area is the whole sheet, so three quarters of
    # it and the centre are measured on the sheet.
    left, top, right, bottom = printing.printed_box(sheet)
    width, height = right - left, bottom - top
    framed_size = (PAGE_SIZE[0] + 4, PAGE_SIZE[1] + 4)
    assert abs(width - paper_width * 3 / 4) <= 2
    assert abs(height - width * framed_size[1] / framed_size[0]) <= 2
    assert abs(left - (paper_width - right)) <= 2
    assert abs(top - (paper_height - bottom)) <= 2

    # White paper outside the frame; the frame black along its edges and
    # rounded off at its four corners (ten pixels of the print image in
    # from a corner it is straight).
    scale = (width / framed_size[0], height / framed_size[1])
    in_x, in_y = round(10 * scale[0]), round(10 * scale[1])
    for x, y in [(2, 2), (paper_width - 3, paper_height - 3), (left - 3, top + height // 2), (right + 2, top + 5)]:
        assert min(sheet.getpixel((x, y))) >= printing.PAPER_WHITE, (x, y)
    for x, y in [(left, top), (right - 1, top), (left, bottom - 1), (right - 1, bottom - 1)]:
        assert min(sheet.getpixel((x, y))) >= printing.PAPER_WHITE, f"corner {(x, y)} is not rounded off"
    for x, y in [(left, top + height // 2), (right - 1, top + height // 2),
                 (left + width // 2, top), (left + width // 2, bottom - 1),
                 (left + in_x, top), (left, top + in_y), (right - 1 - in_x, bottom - 1), (right - 1, bottom - 1 - in_y)]:
        assert max(sheet.getpixel((x, y))) <= 60, f"no frame at {(x, y)}"

    # The page itself, with its stickers where they are on the screen.
    printed = sheet.crop((left, top, right, bottom))
    art = Art(copy)
    expected = printing.framed_print_image(page_picture(art, 1, STICKERS, corners_on_top=False))
    expected = expected.resize(printed.size, Image.BILINEAR)
    bare = printing.framed_print_image(page_picture(art, 1, [])).resize(printed.size, Image.BILINEAR)
    assert mean_difference(printed, expected) < 3
    for number, x, y, flipped in STICKERS:
        picture = sticker_picture(art, number, flipped)
        sticker_box = (round((x + 2) * scale[0]), round((y + 2) * scale[1]),
                       min(round((x + 2 + picture.width) * scale[0]), width - 4),
                       min(round((y + 2 + picture.height) * scale[1]), height - 4))
        there = printed.crop(sticker_box)
        # Measured: about 1 to 3 where the sticker is printed as it should
        # be, above 50 where it is missing or not mirrored as it should be.
        assert mean_difference(there, expected.crop(sticker_box)) < 10, f"sticker {number}"
        assert mean_difference(there, bare.crop(sticker_box)) > 20, f"sticker {number} missing"
