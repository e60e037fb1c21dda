"""Printing for real in the end-to-end tests: the print dialog and the PDFs
that the CUPS-PDF printer "PDF" (tools/lib/printer.sh) writes.

cups-pdf writes each job to the submitting user's ~/PDF (root's here and in
CI), named after the job with every character but letters and digits made
"_"; a later job of the same name writes over the earlier file, so jobs are
told apart by the file's time.
"""

import os
import re
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image

import plakora

JOB_NAME = "Plakora: Printing"
PRINT_DIALOG_TITLE = "Print"
BUTTONS = {"ok": 1, "cancel": 2}


def pdf_folder():
    """Where cups-pdf puts this user's jobs."""
    return Path(os.environ.get("PLAKORA_PDF_DIR", Path.home() / "PDF"))


def job_file_prefix(job_name=JOB_NAME):
    return re.sub(r"[^A-Za-z0-9]", "_", job_name)


def job_pdfs(job_name=JOB_NAME):
    """The job's PDFs, newest first."""
    folder = pdf_folder()
    if not folder.is_dir():
        return []
    found = [p for p in folder.glob(job_file_prefix(job_name) + "*.pdf") if p.is_file()]
    return sorted(found, key=lambda p: p.stat().st_mtime_ns, reverse=True)


def newest_pdf(job_name=JOB_NAME, newer_than=None):
    """The newest whole PDF of the job written after `newer_than` (a time
    from time.time(), or None for any), or None."""
    for pdf in job_pdfs(job_name):
        if newer_than is not None and pdf.stat().st_mtime < newer_than:
            return None
        if pdf.read_bytes().rstrip().endswith(b"%%EOF"):
            return pdf
    return None


def wait_for_pdf(job_name=JOB_NAME, newer_than=None, timeout=30):
    """Waits for a whole PDF of the job newer than `newer_than`."""
    return plakora.wait_until(lambda: newest_pdf(job_name, newer_than), timeout, step=0.2,
                              what=f"a PDF of {job_name!r} in {pdf_folder()}")


def pdf_to_image(pdf, page=1, dpi=50):
    """One page of a PDF as an RGB image (white paper, the printed page on it)."""
    with tempfile.TemporaryDirectory() as folder:
        stem = Path(folder) / "page"
        subprocess.run(["pdftoppm", "-png", "-r", str(dpi), "-f", str(page), "-l", str(page), "-singlefile",
                        str(pdf), str(stem)], check=True, timeout=60)
        image = Image.open(f"{stem}.png").convert("RGB")
        image.load()
    return image


def print_dialog_texts():
    """The print dialog's controls as "class: text" lines, or [] when it is
    not up."""
    out = plakora.probe("box", PRINT_DIALOG_TITLE)
    return out.splitlines() if out else []


def wait_for_print_dialog(timeout=30):
    return plakora.wait_until(print_dialog_texts, timeout, step=0.2, what="the print dialog")


def press_print_dialog(button="ok", timeout=30):
    """Waits for the print dialog and presses its OK or Cancel button."""
    wait_for_print_dialog(timeout)
    plakora.probe("press", PRINT_DIALOG_TITLE, str(BUTTONS[button]))
    plakora.wait_until(lambda: not print_dialog_texts(), timeout, step=0.2, what="the print dialog to close")


def pdf_info(pdf):
    """What pdfinfo says of a PDF, as a dictionary of its fields."""
    out = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True, check=True, timeout=60).stdout
    return dict((key.strip(), value.strip()) for key, _, value in
                (line.partition(":") for line in out.splitlines()) if key)


# --- the dialog's controls -----------------------------------------------------------

PROPERTIES_BUTTON = 1025
# Wine's print dialog has no orientation choice of its own: the orientation
# it will print with is on the printer's properties sheet, the "Paper" page
# of Wine's PostScript driver.
PROPERTIES_TITLE = "Options"
ORIENTATIONS = {"portrait": 101, "landscape": 102}


def dialog_controls(title):
    """The controls of the dialog with that caption, those of its child
    dialogs included: {id: {"checked", "enabled", "visible", "class",
    "text"}}; {} when it is not up. Controls sharing an id (the static
    texts) keep the last."""
    controls = {}
    for line in plakora.probe("controls", title).splitlines():
        found = re.match(r"(-?\d+) (\d+) ([01]) ([01]) ([^:]*): ?(.*)$", line)
        if found is None:
            raise ValueError(f"the probe's line {line!r}")
        control_id, checked, enabled, visible, class_name, text = found.groups()
        controls[int(control_id)] = {"checked": int(checked), "enabled": enabled == "1",
                                     "visible": visible == "1", "class": class_name, "text": text}
    return controls


def open_printer_properties(timeout=30):
    """Opens the properties sheet of the printer chosen in the print dialog
    and returns its controls."""
    plakora.probe("press", PRINT_DIALOG_TITLE, str(PROPERTIES_BUTTON))
    return plakora.wait_until(lambda: dialog_controls(PROPERTIES_TITLE), timeout, step=0.2,
                              what="the printer's properties")


def checked_orientation(controls):
    checked = [name for name, control_id in ORIENTATIONS.items() if controls[control_id]["checked"] == 1]
    return checked[0] if len(checked) == 1 else None


def close_printer_properties(button="ok", timeout=30):
    plakora.probe("press", PROPERTIES_TITLE, str(BUTTONS[button]))
    plakora.wait_until(lambda: not dialog_controls(PROPERTIES_TITLE), timeout, step=0.2,
                       what="the printer's properties to close")


def choose_orientation(orientation):
    """Turns the paper in the printer's properties, as a person would, and
    confirms it; the print dialog stays up."""
    open_printer_properties()
    plakora.probe("click", PROPERTIES_TITLE, str(ORIENTATIONS[orientation]))
    plakora.wait_until(lambda: checked_orientation(dialog_controls(PROPERTIES_TITLE)) == orientation, 10,
                       step=0.2, what=f"{orientation} to be chosen")
    close_printer_properties("ok")


# --- what a printed page should look like -------------------------------------------

PAPER_WHITE = 240
# The buffer's corners are blackened and the print image's own corners
# whitened, row by row from the top and bottom edges.
BUFFER_CORNER_ROWS = (7, 4, 3, 2, 1, 1, 1)
PRINT_CORNER_ROWS = (6, 4, 3, 2, 1, 1)


def _paint_corners(image, widths, colour):
    width, height = image.size
    for i, count in enumerate(widths):
        for row in (i, height - 1 - i):
            for x in range(count):
                image.putpixel((x, row), colour)
                image.putpixel((width - 1 - x, row), colour)


def framed_print_image(page):
    """The picture the program prints for a composed page: the page inside a
    black frame 2 pixels wide whose corners are rounded, white outside the
    rounding."""
    page = page.copy()
    _paint_corners(page, BUFFER_CORNER_ROWS, (0, 0, 0))
    framed = Image.new("RGB", (page.width + 4, page.height + 4), (0, 0, 0))
    _paint_corners(framed, PRINT_CORNER_ROWS, (255, 255, 255))
    framed.paste(page, (2, 2))
    return framed


def printed_box(image):
    """The box (left, top, right, bottom) of everything on the paper that is
    not white, or None for a blank sheet."""
    ink = image.convert("L").point(lambda v: 255 if v < PAPER_WHITE else 0)
    return ink.getbbox()
