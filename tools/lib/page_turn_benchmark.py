"""Times page turns as seen from outside the program, against the trivial
one-window program answering the same input in the same run.

With 100 stickers on each of pages 1 and 2 and the album open on page 1,
the probe (build/tests/bench/page_turn_probe.exe, run inside Wine) sends
Page Down, Page Up and clicks on the next and previous arrows itself
(SendInput) and watches a strip across and one down the page on the screen:

  page_turn_first        the first turn of a run, to page 2, which no
                         screen has shown since the start: Page Down's new
                         page on the screen, less the moment the arrow's
                         pressed look showed and its 125 ms
  page_turn_first_key    the same from the key sent, the look included, as
                         a child waits for it
  page_turn_first_click  the first turn when it is a click on the next-page
                         arrow (every other run begins with the clicks)
  page_down_after_look   a later Page Down, to a page shown before, as
                         page_turn_first
  page_down              the same from the key sent, the look included
  page_up_after_look,    the same for Page Up
  page_up
  page_key_to_look       the key sent to the arrow's pressed look shown
  next_arrow_click       a later click (press and release) on the
                         next-page arrow to the new page on the screen
  previous_arrow_click   the same on the previous-page arrow
  trivial_key,           the same probe's key and click against the trivial
  trivial_click          window, which shows another colour on each
  screen_grab            one look at the screen as the probe takes it: every
                         figure is late by up to one such look

The same turns are then made once more with the input sent through the X
server (XTest, as a real keyboard and mouse come), the probe only watching:
those figures carry an `x_` in front. The probe's clock and this one's are
the host's raw monotonic clock; a run stops when they are seen to differ.

With --slow-core each run measures the probe's turns once more on an old
computer with one core (figures with `slow_` in front): the program and the
Wine server that serves it held to one core chosen from the free ones,
beside a CPU hog of equal priority that never sleeps, as another busy
program takes its turns with the album on a one-core computer (see
shared_core.py). The probe and the X server stay free, as the machine's
input and screen would.

Prints one `name: value` a line in milliseconds (the grab in
microseconds), each with the min, median and max of its runs. Called by
tools/bench-page-turn, which sets up the display and Wine.
"""

import ctypes
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import shared_core  # noqa: E402
import start_up_benchmark as bench  # noqa: E402

KEY_LOOK_MS = 125


def run_probe(probe, *args):
    out = subprocess.run([bench.WINE_RUN, probe, *map(str, args)], capture_output=True, text=True,
                         timeout=600).stdout
    return [line.split() for line in out.splitlines() if line.strip()]


def measured(lines, kind, column):
    return seen([float(parts[column]) for parts in lines if parts[0] == kind], kind)


class XInput:
    """Keys and clicks sent through the X server, as a real keyboard and
    mouse send them."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        for name in ("XTestFakeKeyEvent", "XTestFakeButtonEvent"):
            getattr(self.xtest, name).argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise OSError("no connection to the display")

    def close(self):
        self.x11.XCloseDisplay(self.display)

    def key(self, name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtest.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtest.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)

    def move(self, x, y):
        self.xtest.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def click(self):
        self.xtest.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtest.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)


def clock_ms():
    return 1000 * time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


class Watcher:
    """The probe watching the screen while the input comes from here."""

    def __init__(self, probe):
        self.process = subprocess.Popen([bench.WINE_RUN, probe, "watch"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        self.x = XInput()

    def close(self):
        self.x.close()
        self.process.stdin.close()
        self.process.wait(timeout=30)

    def turn(self, what, send):
        """Milliseconds from the input sent to the look and the page seen."""
        self.process.stdin.write(what + "\n")
        self.process.stdin.flush()
        ready = float(self.process.stdout.readline().split()[1])
        sent = clock_ms()
        # Read as soon as it came, the probe's time can only be a little
        # earlier than this one's.
        if not 0 <= sent - ready < 100:
            raise RuntimeError(f"the probe's clock and this one's differ by {sent - ready:.1f} ms")
        send()
        look, page = (float(v) for v in self.process.stdout.readline().split()[1:3])
        late = sent - ready
        return (look - late if look >= 0 else -1), (page - late if page >= 0 else -1)


def x_key(watcher, what, key):
    return watcher.turn(what, lambda: watcher.x.key(key))


def x_click(watcher, at):
    watcher.x.move(*at)
    return watcher.turn("page", watcher.x.click)[1]


def seen(values, kind):
    if any(v < 0 for v in values):
        raise TimeoutError(f"a {kind} did not show on the screen")
    return values


def trivial_round(trivial, probe, rounds):
    process = bench.launch(trivial, Path(trivial).parent)
    try:
        bench.wait_for_trivial(time.perf_counter())
        lines = run_probe(probe, "trivial", rounds)
        window = bench.windows("Trivial Window")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        watcher = Watcher(probe)
        try:
            x_keys = [x_key(watcher, "page", "Next")[1] for _ in range(rounds)]
            x_clicks = [x_click(watcher, bench.NEXT_ARROW) for _ in range(rounds)]
        finally:
            watcher.close()
    finally:
        bench.end(process)
    return {
        "trivial_key": measured(lines, "key", 2),
        "trivial_click": measured(lines, "click", 1),
        "x_trivial_key": seen(x_keys, "key"),
        "x_trivial_click": seen(x_clicks, "click"),
    }


def x_album_turns(probe, rounds):
    watcher = Watcher(probe)
    try:
        downs, ups, nexts, previouses = [], [], [], []
        for _ in range(rounds):
            downs.append(x_key(watcher, "next", "Next"))
            ups.append(x_key(watcher, "previous", "Prior"))
            nexts.append(x_click(watcher, bench.NEXT_ARROW))
            previouses.append(x_click(watcher, bench.PREVIOUS_ARROW))
    finally:
        watcher.close()
    for look, page in downs + ups:
        seen([look, page], "key")
    return {
        "x_page_down_after_look": [page - look - KEY_LOOK_MS for look, page in downs],
        "x_page_up_after_look": [page - look - KEY_LOOK_MS for look, page in ups],
        "x_page_key_to_look": [look for look, _ in downs + ups],
        "x_next_arrow_click": seen(nexts, "click"),
        "x_previous_arrow_click": seen(previouses, "click"),
    }


def album_round(build, probe, rounds, clicks_first, limit=None):
    """The figures of one start of the program; with a limit only the
    probe's own turns, named with `slow_` in front."""
    if limit:
        limit.begin()
    try:
        process = bench.start_with_hundred_stickers(build.folder, build.title_target, build.album_targets,
                                                    limit=limit)
    except BaseException:
        if limit:
            limit.end()
        raise
    try:
        lines = run_probe(probe, "album", rounds, *(["click"] if clicks_first else []))
        x_figures = x_album_turns(probe, rounds) if not limit else {}
    finally:
        bench.end(process)
        if limit:
            limit.end()
    keys = [parts for parts in lines if parts[0] == "key"]
    looks = measured(keys, "key", 1)
    pages = measured(keys, "key", 2)
    clicks = measured(lines, "click", 1)
    downs = [(lk, p) for lk, p in zip(looks[0::2], pages[0::2])]
    ups = [(lk, p) for lk, p in zip(looks[1::2], pages[1::2])]
    nexts = clicks[0::2]
    # The run's first turn reads page 2 for the first time; the others show
    # a page already shown.
    if clicks_first:
        first = {"page_turn_first_click": nexts[:1]}
        nexts = nexts[1:]
    else:
        look, page = downs[0]
        first = {"page_turn_first": [page - look - KEY_LOOK_MS], "page_turn_first_key": [page]}
        downs = downs[1:]
    figures = {
        **first,
        "page_down_after_look": [p - lk - KEY_LOOK_MS for lk, p in downs],
        "page_down": [p for _, p in downs],
        "page_up_after_look": [p - lk - KEY_LOOK_MS for lk, p in ups],
        "page_up": [p for _, p in ups],
        "page_key_to_look": looks,
        "next_arrow_click": nexts,
        "previous_arrow_click": clicks[1::2],
    }
    if limit:
        return {f"slow_{name}": values for name, values in figures.items()}
    return {**figures, **x_figures}


def main():
    arguments = [a for a in sys.argv[1:] if a != "--slow-core"]
    trivial, probe, runs, rounds = arguments[0], arguments[1], int(arguments[2]), int(arguments[3])
    dist = Path(arguments[4])
    limit = shared_core.SharedCore() if "--slow-core" in sys.argv else None
    figures = {}

    def add(name, values):
        figures.setdefault(name, []).extend(values)

    with tempfile.TemporaryDirectory(prefix="plakora-bench-") as temp:
        build = bench.Build("", dist, temp)
        # The first start warms Wine and the file cache; it is not counted.
        bench.run_plakora(build.folder, build.title_target, build.album_targets)
        grabs = []
        for run in range(runs):
            # Every other run's first turn is a click.
            clicks_first = run % 2 == 1
            for name, values in trivial_round(trivial, probe, rounds).items():
                add(name, values)
            for name, values in album_round(build, probe, rounds, clicks_first).items():
                add(name, values)
            if limit:
                for name, values in album_round(build, probe, rounds, clicks_first, limit).items():
                    add(name, values)
            grabs.append(float(run_probe(probe, "grab")[0][1]))
    print(f"runs: {runs}")
    print(f"turns_per_kind: {runs * rounds}")
    if limit:
        print(f"slow_core: {limit.how}")
    bench.summary("screen_grab", grabs, "_us")
    for name, values in figures.items():
        bench.summary(name, values, "_ms")
    comparisons = [("page_down_after_look", "trivial_key"), ("next_arrow_click", "trivial_click"),
                   ("x_page_down_after_look", "x_trivial_key"), ("x_next_arrow_click", "x_trivial_click")]
    # The first turn against a later one of the same kind.
    for prefix in ("", "slow_") if limit else ("",):
        comparisons += [(f"{prefix}page_turn_first", f"{prefix}page_down_after_look"),
                        (f"{prefix}page_turn_first_click", f"{prefix}next_arrow_click")]
    for name, comparison in comparisons:
        if name in figures and comparison in figures:
            ratio = statistics.median(figures[name]) / statistics.median(figures[comparison])
            print(f"{name}_vs_{comparison}_median: {ratio:.2f}")


if __name__ == "__main__":
    main()
