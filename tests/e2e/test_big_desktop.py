"""On a desktop that keeps a bigger mode than 1024 x 768 (the switch fails,
as on many Linux desktops under Wine and in remote sessions) the album stays
at the top-left and every dialog stands over the album, not in the middle of
the whole desktop. The module runs on a 1280 x 1024 display of its own."""

import os
import subprocess
import time
from pathlib import Path

import pytest

from album import close_face, on_screen, open_album, palette, prepare
from plakora import wait_until
from test_screens import Art

DESKTOP = (1280, 1024)
SMALL = 360


def free_display(start=135):
    number = start
    while Path(f"/tmp/.X11-unix/X{number}").exists() or Path(f"/tmp/.X{number}-lock").exists():
        number += 1
    return number


@pytest.fixture(scope="module", autouse=True)
def big_desktop():
    number = free_display()
    server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", f"{DESKTOP[0]}x{DESKTOP[1]}x24",
                               "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shared = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = f":{number}"
    # The prefix's desktop belongs to the display its server started on.
    subprocess.run(["wineserver", "-k"], timeout=30)
    subprocess.run(["wineserver", "-w"], timeout=60)
    try:
        wait_until(lambda: subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0, 10,
                   what="the big display")
        yield
    finally:
        subprocess.run(["wineserver", "-k"], timeout=30)
        subprocess.run(["wineserver", "-w"], timeout=60)
        if shared is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = shared
        server.terminate()
        server.wait(timeout=20)


def over_the_album(width, height):
    left, top = (1024 - width) // 2, (768 - height) // 2
    return left, top, left + width, top + height


def test_every_dialog_stands_over_the_album_at_the_top_left_of_a_bigger_desktop(make_plakora):
    copy = make_plakora()
    prepare(copy, hints=(0, 0, 1, 1))
    copy.start()
    art = Art(copy)
    open_album(copy, art)
    assert copy.screenshot().size == DESKTOP
    assert copy.log_contains("SetDisplayMode Failed"), "the desktop was meant to keep its bigger mode"

    # action, face, where the dialog must stand
    steps = [
        (lambda: copy.key("i"), "AboutDialogBkg", over_the_album(SMALL, SMALL)),
        (lambda: copy.click(*palette(0)), "NewStkrDialogBkg", over_the_album(SMALL, SMALL)),
        # Owned by the page window, a child of the main window.
        (lambda: copy.click(*on_screen(200, 150)), "MoveStkrDialogBkg", over_the_album(SMALL, SMALL)),
        (lambda: copy.key("alt+F4"), "EndingScrnDialogBkg", (0, 0, 1024, 768)),
    ]
    for act, face, expected in steps:
        if face == "MoveStkrDialogBkg":
            copy.move(*on_screen(200, 150))
            time.sleep(0.5)
        act()
        dialog = close_face(copy, face, name=f"big-{face}.png")
        assert dialog["rect"] == expected, face
    assert copy.wait_exit() == 0
