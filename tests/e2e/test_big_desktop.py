"""On a desktop that keeps a bigger mode than 1024 x 768 (the switch fails,
as on many Linux desktops under Wine and in remote sessions) the album stands
in the middle of the screen on a plain dark surround that clicks leave alone.
Clicks, the pointer held during a drag, every dialog, the print dialog and
the ending screen follow the album there; the surround goes away with the
album when it is minimised and when it ends. The module runs on displays of
its own of 1280 x 1024 and of 1920 x 1080."""

import os
import subprocess

import pytest

from album import (Art, at, box, box_at, button_middle, centred, close_face, on_screen, opaque_point, open_album_at,
                   palette, pointer, prepare, same, saved, wait_for_face, wait_for_page_at, wait_for_screen)
from plakora import SCREEN, cover_window, probe_state, screenshot, wait_until, xdotool
from printing import press_print_dialog, wait_for_print_dialog

# Each desktop and where the album's top-left corner stands on it.
DESKTOPS = {(1280, 1024): (128, 128), (1920, 1080): (448, 156)}
SMALL = 360
PAGE_BOX = box(90, 90, 844, 588)
IN_FRONT = {"found": 1, "iconic": 0, "foreground": 1, "visible": 1}


@pytest.fixture(scope="module", params=list(DESKTOPS), ids=lambda size: f"{size[0]}x{size[1]}")
def desktop(request):
    """A display of this size of the module's own; its size."""
    size = request.param
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size[0]}x{size[1]}x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    shared = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = f":{number}"
    # The prefix's desktop belongs to the display its server started on.
    subprocess.run(["wineserver", "-k"], timeout=30)
    subprocess.run(["wineserver", "-w"], timeout=60)
    try:
        assert number, "Xvfb did not start"
        wait_until(lambda: subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0, 10,
                   what="the big display")
        yield size
    finally:
        subprocess.run(["wineserver", "-k"], timeout=30)
        subprocess.run(["wineserver", "-w"], timeout=60)
        if shared is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = shared
        server.terminate()
        server.wait(timeout=20)


def album_box(origin):
    return box_at(origin, (0, 0, *SCREEN))


def over_the_album(origin, width, height):
    left, top = origin[0] + (SCREEN[0] - width) // 2, origin[1] + (SCREEN[1] - height) // 2
    return left, top, left + width, top + height


def surround(shot, origin):
    """The bands of the screenshot round the album."""
    width, height = shot.size
    left, top, right, bottom = album_box(origin)
    bands = [(0, 0, width, top), (0, bottom, width, height), (0, top, left, bottom), (right, top, width, bottom)]
    return [shot.crop(band) for band in bands]


def surround_colours(shot, origin):
    colours = set()
    for band in surround(shot, origin):
        colours |= {colour for _, colour in band.getcolors(band.width * band.height)}
    return colours


def assert_plain_dark_surround(shot, origin, desktop_colour):
    colours = surround_colours(shot, origin)
    assert len(colours) == 1, f"the surround shows {len(colours)} colours"
    colour = colours.pop()
    assert colour != desktop_colour, "the bare desktop shows round the album"
    # Dark: no channel above a third of full.
    assert max(colour) <= 85, colour
    return colour


def desktop_colour():
    """The bare desktop's colour, before the program or after it."""
    colours = screenshot().getcolors(1)
    assert colours, "the desktop is not bare"
    return colours[0][1]


def test_the_album_stands_centred_on_a_plain_dark_surround_that_clicks_leave_alone_and_that_goes_and_comes_with_it(
        make_plakora, desktop):
    origin = DESKTOPS[desktop]
    bare = desktop_colour()
    copy = make_plakora()
    prepare(copy)
    copy.start()
    art = Art(copy)
    title = wait_for_screen(copy, art.title_screen(), album_box(origin), timeout=30, name="big-title.png")
    assert title.size == desktop
    assert copy.log_contains("SetDisplayMode Failed"), "the desktop was meant to keep its bigger mode"
    assert copy.geometry() == (*origin, *SCREEN)
    colour = assert_plain_dark_surround(title, origin, bare)

    # Clicks on each band and in the far corners: the album stays in front
    # and nothing on the screen changes.
    left, top, right, bottom = album_box(origin)
    width, height = desktop
    for place in [(5, 5), (width // 2, top // 2), (left // 2, height // 2), ((right + width) // 2, height // 2),
                  (width // 2, (bottom + height) // 2), (width - 5, height - 5)]:
        copy.click(*place)
    assert probe_state() == IN_FRONT
    assert same(copy.screenshot(), title), "a click round the album changed the screen"

    copy.key("Return")
    album = wait_for_screen(copy, art.album_screen(), album_box(origin), timeout=20, name="big-album.png")
    assert surround_colours(album, origin) == {colour}

    # Another program in front (1024 x 768 at the corner): the album is
    # minimised and the surround goes with it. Wine with no window manager
    # leaves the minimised album's last picture in sight; the rest is bare.
    with cover_window():
        wait_until(lambda: probe_state()["iconic"] == 1, 10, what="the album to be minimised")
        away = copy.screenshot("big-away.png")
        for covered in [(0, 0, *SCREEN), album_box(origin)]:
            away.paste(bare, covered)
        assert away.getcolors(1) is not None, "the surround stays with the album minimised"
    # A second copy brings the album back to the front (there is no window
    # manager to click with); it comes back to the middle on its surround.
    assert make_plakora(copy.folder.name).start(wait=False).wait_exit(30) == 0
    wait_until(lambda: probe_state() == IN_FRONT, 10, what="the album to come back")
    back = wait_for_screen(copy, art.album_screen(), album_box(origin), timeout=20, name="big-back.png")
    assert surround_colours(back, origin) == {colour}
    assert copy.geometry() == (*origin, *SCREEN)

    assert copy.quit() == 0
    wait_until(lambda: desktop_colour() == bare, 10, what="the surround to go with the album")


def print_dialog_box():
    """The print dialog's box on the X display."""
    window = xdotool("search", "--onlyvisible", "--name", "^Print$").split()[0]
    values = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split() if "=" in line)
    x, y, width, height = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    return x, y, x + width, y + height


def inside(inner, outer):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def test_every_dialog_stands_over_the_centred_album_and_a_sticker_lands_and_is_held_on_its_page(
        make_plakora, desktop):
    origin = DESKTOPS[desktop]
    bare = desktop_colour()
    copy = make_plakora()
    prepare(copy, hints=(0, 0, 1, 1))
    copy.start()
    art = Art(copy)
    open_album_at(copy, art, origin)
    assert copy.screenshot().size == desktop
    assert copy.log_contains("SetDisplayMode Failed"), "the desktop was meant to keep its bigger mode"

    # action, face, where the dialog must stand
    steps = [
        (lambda: copy.key("i"), "AboutDialogBkg"),
        (lambda: copy.click(*at(origin, palette(0))), "NewStkrDialogBkg"),
        # Owned by the page window, a child of the main window.
        (lambda: copy.click(*at(origin, on_screen(200, 150))), "MoveStkrDialogBkg"),
    ]
    for act, face in steps:
        if face == "MoveStkrDialogBkg":
            copy.move(*at(origin, on_screen(200, 150)))
            wait_for_page_at(copy, art, 1, [centred(art, 0, 200, 150)], origin)
        act()
        dialog = close_face(copy, face, name=f"big-{face}.png")
        assert dialog["rect"] == over_the_album(origin, SMALL, SMALL), face
    stuck = centred(art, 0, 200, 150)
    wait_for_page_at(copy, art, 1, [stuck], origin, name="big-stuck.png")

    # Peeled and dragged off the page, the sticker holds the pointer on the
    # centred page; let go on it, it lands there.
    page = box_at(origin, PAGE_BOX)
    copy.move(*at(origin, on_screen(*opaque_point(art, stuck))), delay=0.5)
    xdotool("mousedown", 1)
    try:
        for place in [(2, 2), (desktop[0] - 2, desktop[1] - 2), (2, desktop[1] - 2)]:
            copy.move(*place, delay=0.3)
            x, y = pointer()
            assert page[0] <= x <= page[2] and page[1] <= y <= page[3], f"the pointer went to {x}, {y} off the page"
        copy.move(*at(origin, on_screen(500, 300)), delay=0.3)
        moved = centred(art, 0, 500, 300)
        wait_for_page_at(copy, art, 1, [moved], origin)
    finally:
        xdotool("mouseup", 1)
    copy.move(5, 5)
    assert pointer() == (5, 5), "the pointer is still held on the page"

    copy.key("p")
    wait_for_print_dialog()
    dialog = print_dialog_box()
    copy.screenshot("big-print.png")
    assert inside(dialog, album_box(origin)), f"the print dialog stands at {dialog}"
    press_print_dialog("cancel")

    copy.key("alt+F4")
    ending = wait_for_face(copy, "EndingScrnDialogBkg", name="big-ending.png")
    assert ending["rect"] == album_box(origin)
    assert_plain_dark_surround(copy.screenshot(), origin, bare)
    copy.click(*button_middle(ending))
    assert copy.wait_exit() == 0
    assert saved(copy, 1) == [moved]
    wait_until(lambda: desktop_colour() == bare, 10, what="the surround to go with the album")
