"""The setup program's and the uninstaller's windows as a parent meets them,
read and pressed through the window probe: each page of their wizard and
each message box is a dialog of the system's dialog class, named by its
caption.

Their captions share a beginning ("Plakora 2 Setup", "Plakora 2 Uninstall")
and some pages add a space to it, so a window is found by the beginning of
its caption and then named by the whole of it."""

import re
from dataclasses import dataclass

from PIL import Image, ImageChops, ImageStat

from plakora import probe, screenshot, wait_until, xdotool

# The wizard's own buttons, and a message box's.
NEXT, CANCEL, BACK = 1, 2, 3
RETRY = 4
WHITE = (255, 255, 255)

_CONTROL = re.compile(r"^(-?\d+) (\d+) ([01]) ([01]) ([^:]+): (.*)$")


@dataclass
class Control:
    id: int
    checked: int
    enabled: bool
    visible: bool
    kind: str
    text: str


class Window:
    def __init__(self, window, caption):
        self.window = window
        self.caption = caption

    def controls(self):
        """Every control, the page's among them. A text of several lines
        comes from the probe as several lines, each of its line ends made
        two by the console's own."""
        found = []
        for line in probe("controls", self.caption).splitlines():
            match = _CONTROL.match(line)
            if match:
                found.append(Control(int(match[1]), int(match[2]), match[3] == "1", match[4] == "1", match[5],
                                     match[6]))
            elif found:
                found[-1].text += "\n" + line
        for control in found:
            control.text = control.text.replace("\n\n", "\n")
        return found

    def texts(self):
        return [c.text for c in self.controls() if c.visible and c.text.strip()]

    def control(self, text):
        """The visible control showing this text."""
        return next(c for c in self.controls() if c.visible and c.text == text)

    def press(self, button):
        """One of the wizard's or the box's own buttons, as a click does."""
        probe("press", self.caption, str(button))

    def click(self, text):
        """A box or a choice on the page, by its text."""
        probe("click", self.caption, str(self.control(text).id))

    def geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def windows(beginning):
    found = []
    for window in xdotool("search", "--onlyvisible", "--name", f"^{re.escape(beginning)}", check=False).split():
        caption = xdotool("getwindowname", window, check=False).removesuffix("\n")
        if caption:
            found.append(Window(window, caption))
    return found


def wait_for(beginning, text, timeout=30):
    """The window whose caption begins so once it shows this text: a page's
    heading, a button."""
    seen = {}

    def shown():
        seen.clear()
        for window in windows(beginning):
            seen[window.caption] = window.texts()
            if text in seen[window.caption]:
                return window
        return None

    try:
        return wait_until(shown, timeout, step=0.3, what=f"{beginning!r} to show {text!r}")
    except TimeoutError as error:
        raise AssertionError(f"{error}; the windows showed {seen}") from None


def wait_for_box(beginning, timeout=60):
    """A message box of the program: a window with Retry and Cancel."""
    return wait_for(beginning, "&Retry", timeout)


def picture_difference(window, picture, name=None):
    """How far the picture down the left of a welcome or finish page is from
    the one given, as the mean difference of its pixels (0 to 255). The page
    stretches it to its picture control, as wide as the first column of the
    white page beside it and as high as the page above the buttons' grey."""
    x, y, width, height = window.geometry()
    shot = screenshot(name)
    right = next(c for c in range(x, x + width) if all(shot.getpixel((c, r)) == WHITE for r in range(y, y + height // 2)))
    bottom = next(r for r in range(y, y + height) if max(p := shot.getpixel((x + 2, r))) - min(p) < 8)
    expected = picture.convert("RGB").resize((right - x, bottom - y), Image.BILINEAR)
    return max(ImageStat.Stat(ImageChops.difference(shot.crop((x, y, right, bottom)), expected)).mean)
