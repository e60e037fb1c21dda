"""Drives the real Plakora2.exe under Wine on the test display.

Every run gets its own copy of build/dist, so its save folder, options file
and log are its own. Input goes through xdotool as real X events; screenshots
come from the root window. Whatever happens in a test, `stop` makes sure the
program has ended.
"""

import contextlib
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image

WINDOW_TITLE = "Plakora 2"
SCREEN = (1024, 768)

DIST = Path(os.environ.get("PLAKORA_DIST", Path(__file__).resolve().parents[2] / "build" / "dist"))
WINE_RUN = os.environ.get("PLAKORA_WINE_RUN", str(Path(__file__).resolve().parents[2] / "tools" / "wine-run"))
WINDOW_PROBE = os.environ.get("PLAKORA_WINDOW_PROBE")


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=30)
    if check and result.returncode != 0:
        raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {result.stderr.strip()}")
    return result.stdout


def wait_until(predicate, timeout, step=0.1, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout}s waiting for {what}")
        time.sleep(step)


def program_windows():
    """Visible X windows titled like the program's main window."""
    out = xdotool("search", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$", check=False)
    return [int(w) for w in out.split()]


def screenshot(path=None):
    """The whole screen as an RGB image."""
    with tempfile.NamedTemporaryFile(suffix=".png", delete=False) as f:
        name = f.name
    try:
        subprocess.run(["import", "-window", "root", name], check=True, timeout=30)
        image = Image.open(name).convert("RGB")
        image.load()
    finally:
        os.unlink(name)
    if path is not None:
        image.save(path)
    return image


def probe(*args):
    """Runs the Windows-side window probe and returns what it printed."""
    if WINDOW_PROBE is None:
        raise RuntimeError("PLAKORA_WINDOW_PROBE is not set")
    result = subprocess.run([WINE_RUN, WINDOW_PROBE, *args], capture_output=True, text=True, timeout=60)
    return result.stdout.strip()


@contextlib.contextmanager
def cover_window(seconds=30):
    """A full-screen Windows window of another program, in front while the
    block runs."""
    cover = subprocess.Popen([WINE_RUN, WINDOW_PROBE, "cover", str(seconds)], stdout=subprocess.PIPE, text=True)
    try:
        if cover.stdout.readline().strip() != "cover up":
            raise RuntimeError("the cover window did not come up")
        yield cover
    finally:
        cover.kill()
        cover.wait()


def bitmap_dialog():
    """The program's bitmap dialog on the screen, or None:
    {"rect": (l, t, r, b), "buttons": {id: (l, t, r, b)}}."""
    out = probe("dialog")
    found = None
    for line in out.splitlines():
        parts = line.split()
        if parts and parts[0] == "dialog":
            found = {"rect": tuple(map(int, parts[1:5])), "buttons": {}}
        elif parts and parts[0] == "button" and found is not None:
            found["buttons"][int(parts[1])] = tuple(map(int, parts[2:6]))
    return found


def wait_for_dialog(timeout=30):
    return wait_until(bitmap_dialog, timeout, step=0.2, what="a bitmap dialog")


def wait_for_no_dialog(timeout=30):
    wait_until(lambda: bitmap_dialog() is None, timeout, step=0.2, what="the dialog to close")


def probe_state():
    """The main window as Windows sees it: {'found': 1, 'iconic': 0, ...}."""
    return {k: int(v) for k, v in re.findall(r"(\w+)=(\d)", probe("state"))}


class Plakora:
    """One copy of the program in a folder of its own."""

    def __init__(self, folder):
        self.folder = Path(folder)
        if not self.folder.exists():
            shutil.copytree(DIST, self.folder)
        self.process = None
        self.window = None
        self.log_enabled = False
        # Where the program keeps its log: beside it, unless the test makes
        # its folder one that cannot be written.
        self.log_folder = self.folder

    # --- starting and ending -------------------------------------------------

    def start(self, log=True, env=None, wait=True, timeout=60):
        environment = dict(os.environ)
        environment.pop("PLAKORA_LOG", None)
        if log:
            environment["PLAKORA_LOG"] = "1"
        environment.update(env or {})
        self.log_enabled = environment.get("PLAKORA_LOG") == "1"
        self.process = self.launch(environment)
        if wait:
            self.wait_for_window(timeout)
        return self

    def launch(self, environment):
        """Starts the program in its folder; the process that ends with it."""
        return subprocess.Popen(
            [WINE_RUN, "Plakora2.exe"],
            cwd=self.folder,
            env=environment,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )

    def wait_for_window(self, timeout=60):
        def found():
            if self.process.poll() is not None:
                raise RuntimeError(f"Plakora2.exe ended with {self.process.returncode} before its window showed")
            windows = program_windows()
            return windows[0] if windows else None

        self.window = wait_until(found, timeout, what="the main window")
        # The window is mapped before its first paint; let the loop run.
        if self.log_enabled:
            wait_until(lambda: self.log_contains("Beginning of Message Loop"), timeout,
                       what="the message loop")
        time.sleep(0.5)
        return self.window

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, timeout=30):
        return self.process.wait(timeout=timeout)

    def stop(self):
        """Ends the program, however the test left it."""
        if self.process is None:
            return
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                subprocess.run(["wineserver", "-k"], timeout=30)
                self.process.wait(timeout=20)
        # Wine tears the window down a moment after the process goes.
        try:
            wait_until(lambda: not program_windows(), 10, what="the window to go")
        except TimeoutError:
            subprocess.run(["wineserver", "-k"], timeout=30)

    def close_dialog(self):
        """Clicks the button of the dialog that is up, as a child would."""
        dialog = wait_for_dialog()
        left, top, right, bottom = next(iter(dialog["buttons"].values()))
        self.click((left + right) // 2, (top + bottom) // 2)
        wait_for_no_dialog()

    def quit(self, keys="alt+F4", timeout=30):
        """Closes the program through its ending screen; its exit code."""
        self.key(keys)
        self.close_dialog()
        return self.wait_exit(timeout)

    # --- input -----------------------------------------------------------------

    def focus(self):
        xdotool("windowfocus", "--sync", self.window, check=False)

    def key(self, *names, delay=0.3):
        self.focus()
        xdotool("key", *names)
        time.sleep(delay)

    def move(self, x, y, delay=0.1):
        xdotool("mousemove", x, y)
        time.sleep(delay)

    def click(self, x, y, button=1, delay=0.3):
        xdotool("mousemove", x, y, "click", button)
        time.sleep(delay)

    def press(self, x, y, button=1, delay=0.3):
        xdotool("mousemove", x, y, "mousedown", button)
        time.sleep(delay)

    def release(self, x, y, button=1, delay=0.3):
        xdotool("mousemove", x, y, "mouseup", button)
        time.sleep(delay)

    # --- looking -------------------------------------------------------------

    def screenshot(self, name=None):
        return screenshot(self.folder / name if name else None)

    def geometry(self):
        out = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    # --- files it writes -----------------------------------------------------

    def path(self, relative):
        return self.folder / relative

    def read_bytes(self, relative):
        return self.path(relative).read_bytes()

    def log_messages(self):
        """The log's lines without their time stamps."""
        log = self.log_folder / "log.txt"
        if not log.exists():
            return []
        lines = log.read_bytes().decode("latin-1").replace("\r\n", "\n").split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        return [re.sub(r"^-?\d+:  ", "", line, count=1) for line in lines]

    def log_contains(self, text):
        return any(text in line for line in self.log_messages())
