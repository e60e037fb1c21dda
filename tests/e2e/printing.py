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
