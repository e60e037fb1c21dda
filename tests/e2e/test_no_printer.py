"""A computer with no printer at all: the print button says with a sound
that it cannot print, and shows nothing a child would have to read, neither
the system's warning nor a print dialog with nothing to choose.

Wine finds its printers through CUPS; pointed at a CUPS server that is not
there, the program's Wine sees none, as a Windows computer with no printer
installed."""

import time

from album import (IDM_PRINT, Art, Ears, Sticker, open_album, page_file, prepare, saved, tool_place,
                   wait_for_button, warm_up)
from plakora import probe, wait_until

NO_CUPS = {"CUPS_SERVER": "/nonexistent/cups.sock"}
PRINT_BUTTON = tool_place(IDM_PRINT)


def test_the_print_button_with_no_printer_plays_the_cant_sound_and_shows_nothing(make_plakora):
    copy = make_plakora()
    sticker = Sticker(3, 300, 200)
    prepare(copy, pages={1: page_file([sticker])})
    copy.start(env=NO_CUPS)
    art = Art(copy)
    open_album(copy, art)
    warm_up(copy)

    with Ears() as ears:
        copy.click(PRINT_BUTTON[0] + PRINT_BUTTON[2] // 2, PRINT_BUTTON[1] + PRINT_BUTTON[3] // 2)
        wait_until(lambda: copy.log_contains("IDM_PRINT end"), 15, what="the print command to end")
        time.sleep(1.5)
        shown = probe("windows")
    ears.check("cant")
    copy.screenshot("no-printer.png")

    assert shown == "", f"windows shown: {shown!r}"
    messages = copy.log_messages()
    job = messages.index("CPrinter::CPrinter: Printer Dialog")
    assert messages[job:job + 4] == ["CPrinter::CPrinter: Printer Dialog", "CPrinter::GetPrinterDC: no default printer",
                                     "CPrinter::CPrinter: Unable to get a printer DC", "IDM_PRINT end"]
    # The album is as it was and still takes the keys: the page is saved as
    # before a print, and the print button stands released again.
    wait_for_button(copy, PRINT_BUTTON, art.tool(IDM_PRINT))
    assert saved(copy, 1) == [sticker]
    assert copy.running()
    assert copy.quit() == 0
