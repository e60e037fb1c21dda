"""Times how long Plakora 2 takes to show itself, against a trivial
one-window Win32 program started the same way in the same run.

  title   start of Plakora2.exe to the title's start button on the screen
  album   start to the album ready: title shown, Enter sent, the first and
          last palette buttons of the first set on the screen
  trivial start of the trivial program to its window's colour on the screen
  ending  Enter on the ending screen (Q from the album) to the process's end
  idle    the share of a core the program uses with the album open and
          nothing happening (100 stickers on the page)
  page turns, with 100 stickers on each of pages 1 and 2: Page Down / Up
          and a click on the next / previous arrow, from the input sent to
          the new page on the screen (the key's part less its 125 ms
          pressed look is given as well); these go through xdotool, whose
          own run is in them (a click's run lasts about 0.1 s after the
          release is sent); tools/bench-page-turn times them without it
  memory  the resident set of the program with the album open on page 1
          (100 stickers), after the page turns (pages 1 and 2 both shown,
          200 different stickers read), and of the trivial program with its
          window shown, in MB; and the album in full use: 100 stickers on
          each of the three pages (every sticker of every set among them, a
          third of them flipped), every set's palette shown and every page
          turned to, its resident set and its proportional share of the
          pages it shares with other processes (PSS); and the floor window
          (tests/bench/FloorWindow.cpp), which does to the system what the
          album does (DirectDraw in full screen at 1024 x 768 x 32, a sound,
          the MIDI port) and nothing else: its resident set, and the album's
          in full use above it

Runs alternate between the programs, after one untimed run of each. Prints
one `name: value` a line, in seconds unless the name says otherwise.
Called by tools/bench-start-up, which sets up the display and Wine.
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from PIL import ImageGrab

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import album  # noqa: E402
import datafile  # noqa: E402

WINE_RUN = str(ROOT / "tools" / "wine-run")
DISPLAY = os.environ["DISPLAY"]
TIMEOUT = 30.0
# Where the pictures stand on the screen and which cell of which face shows
# there: (x, y, face file, cell x, cell y, width, height).
START_BUTTON = (450, 538, "b0013", 0, 0, 124, 50)
FIRST_PALETTE = (15, 109, "b0101", 0, 0, 60, 60)
LAST_PALETTE = (949, 109, "b0128", 0, 0, 60, 60)
TRIVIAL_FILL = (12, 200, 34)
# A part of the page window in which pages 1 and 2 differ.
PAGE_PROBE = (90 + 322, 90 + 194, 200, 200)
KEY_LOOK_S = 0.125
NEXT_ARROW = (641, 724)
PREVIOUS_ARROW = (382, 724)
# A part of the ending screen away from its button.
ENDING_PROBE = (0, 0, 400, 300)


def grab(x, y, width, height):
    # Each grab is a connection of its own; at this rate the server now and
    # then refuses one.
    for _ in range(100):
        try:
            return ImageGrab.grab(bbox=(x, y, x + width, y + height), xdisplay=DISPLAY).convert("RGB")
        except OSError:
            time.sleep(0.001)
    raise OSError(f"no connection to the display {DISPLAY}")


class Target:
    """Pixels expected at one place of the screen."""

    def __init__(self, x, y, image):
        self.x, self.y, self.image = x, y, image
        self.data = image.tobytes()

    @classmethod
    def face(cls, dist, place):
        x, y, name, cx, cy, width, height = place
        return cls(x, y, datafile.cell(dist / "data2" / f"{name}.dat", cx, cy, width, height))

    def shown(self):
        return grab(self.x, self.y, *self.image.size).tobytes() == self.data


def wait_for(targets, started):
    deadline = started + TIMEOUT
    while not all(t.shown() for t in targets):
        if time.perf_counter() > deadline:
            raise TimeoutError("the expected pixels did not show")
    return time.perf_counter() - started


def end(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait(timeout=30)
    # Wine takes the window away a moment after the process has gone.
    deadline = time.monotonic() + 10
    while windows("") and time.monotonic() < deadline:
        time.sleep(0.05)


def windows(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$" if title else "."],
                         capture_output=True, text=True).stdout
    return out.split()


def launch(program, folder, prefix=()):
    """The program started under Wine, after the command words of prefix
    (e.g. taskset's)."""
    # Without its log, as a child would start it.
    environment = {k: v for k, v in os.environ.items() if k != "PLAKORA_LOG"}
    return subprocess.Popen([*prefix, WINE_RUN, program], cwd=folder, env=environment, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


def proc_mb(pid, file, field, what):
    """A figure in kB of one of the process's files in /proc, in MB."""
    for line in Path(f"/proc/{pid}/{file}").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1]) / 1024
    raise RuntimeError(f"no {what} for process {pid}")


def resident_mb(pid):
    """The process's resident set, what Windows calls its working set."""
    return proc_mb(pid, "status", "VmRSS", "resident set")


def proportional_mb(pid):
    """The process's resident pages, each shared one counted as its share."""
    return proc_mb(pid, "smaps_rollup", "Pss", "proportional set")


def wait_for_trivial(started):
    deadline = started + TIMEOUT
    while True:
        pixels = grab(450, 538, 124, 50).getcolors(1)
        if pixels is not None and pixels[0][1] == TRIVIAL_FILL:
            return time.perf_counter() - started
        if time.perf_counter() > deadline:
            raise TimeoutError("the trivial window did not show")


def run_trivial(trivial, resident=None):
    """The trivial program's start to its window shown; with a list, its
    resident set a second later is added to it. The floor window shows the
    same colour once it has done all it does, and is run the same way."""
    started = time.perf_counter()
    process = launch(trivial, Path(trivial).parent)
    try:
        shown = wait_for_trivial(started)
        if resident is not None:
            time.sleep(1.0)
            resident.append(resident_mb(process.pid))
        return shown
    finally:
        end(process)


def ending_target():
    face = album.resource_picture("EndingScrnDialogBkg")
    x, y, width, height = ENDING_PROBE
    return Target(x, y, face.crop((x, y, x + width, y + height)))


def run_plakora(folder, title_target, album_targets):
    """Start to the title and to the album ready, then Enter on the ending
    screen to the process's end."""
    started = time.perf_counter()
    process = launch("Plakora2.exe", folder)
    try:
        title = wait_for([title_target], started)
        window = windows("Plakora 2")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Return"], check=True)
        ready = wait_for(album_targets, started)
        subprocess.run(["xdotool", "key", "q"], check=True)
        wait_for([ending_target()], time.perf_counter())
        asked = time.perf_counter()
        subprocess.run(["xdotool", "key", "Return"], check=True)
        process.wait(timeout=TIMEOUT)
        return title, ready, time.perf_counter() - asked
    finally:
        end(process)


def hundred_stickers(first, count=100):
    """100 stickers from `first` on, in rows across the whole page; the
    first `count` of them."""
    return [album.Sticker(first + i, 84 * (i % 10) - 20, 58 * (i // 10) - 20, i % 3 == 0) for i in range(count)]


def page_probe():
    return grab(*PAGE_PROBE).tobytes()


def wait_for_change(before, started):
    deadline = started + TIMEOUT
    while page_probe() == before:
        if time.perf_counter() > deadline:
            raise TimeoutError("the page did not change")
    return time.perf_counter() - started


def settle(seconds=0.5):
    """Waits until the page probe has not changed for a while."""
    last, since = page_probe(), time.perf_counter()
    while time.perf_counter() - since < seconds:
        now = page_probe()
        if now != last:
            last, since = now, time.perf_counter()
    return last


def cpu_seconds(pid):
    """User and system time of the process so far."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_share(pid, seconds):
    """The share of one core the process used over the next seconds."""
    before, started = cpu_seconds(pid), time.perf_counter()
    time.sleep(seconds)
    return (cpu_seconds(pid) - before) / (time.perf_counter() - started)


def start_with_hundred_stickers(folder, title_target, album_targets, pages=((1, 0), (2, 100)), limit=None):
    """Starts the program with 100 stickers on each of the pages (page and
    first sticker, and how many of the 100 when not all), none on the
    others, and opens the album on page 1; the process once the screen is at
    rest. A limit (shared_core.py's SharedCore) holds the program to less
    than the whole machine."""
    (folder / "save2").mkdir(exist_ok=True)
    (folder / "options2.dta").write_bytes(album.options_file())
    for page in album.PAGE_FILES:
        (folder / album.PAGE_FILES[page]).unlink(missing_ok=True)
    for page, first, *count in pages:
        (folder / album.PAGE_FILES[page]).write_bytes(album.page_file(hundred_stickers(first, *count)))
    process = launch("Plakora2.exe", folder, limit.prefix if limit else ())
    try:
        if limit:
            limit.hold(process)
        started = time.perf_counter()
        wait_for([title_target], started)
        window = windows("Plakora 2")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Return"], check=True)
        wait_for(album_targets, started)
        settle()
    except BaseException:
        end(process)
        raise
    return process


def run_page_turns(folder, title_target, album_targets, turns):
    keys, clicks, xdotools = [], [], []
    process = start_with_hundred_stickers(folder, title_target, album_targets)
    try:
        idle = cpu_share(process.pid, 3.0)
        resident = [resident_mb(process.pid)]
        for _ in range(turns):
            for key in ("Next", "Prior"):
                before = settle()
                started = time.perf_counter()
                subprocess.run(["xdotool", "key", key], check=True)
                xdotools.append(time.perf_counter() - started)
                keys.append(wait_for_change(before, started))
            for x, y in (NEXT_ARROW, PREVIOUS_ARROW):
                subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
                before = settle()
                started = time.perf_counter()
                subprocess.run(["xdotool", "click", "1"], check=True)
                clicks.append(wait_for_change(before, started))
                subprocess.run(["xdotool", "mousemove", "500", "740"], check=True)
        settle()
        resident.append(resident_mb(process.pid))
    finally:
        end(process)
    return keys, clicks, xdotools, idle, resident


# Every sticker of the catalogue among the three pages' 300.
FULL_PAGES = ((1, 0), (2, 100), (0, 124))


def full_use_memory(folder, dist, title_target, album_targets):
    """Resident and proportional set in MB of the album in full use: three
    pages of 100 stickers each shown, every set's palette shown, back on
    page 1 and set 1."""
    process = start_with_hundred_stickers(folder, title_target, album_targets, FULL_PAGES)
    try:
        first = album_targets[0]
        for number in list(range(2, 9)) + [1]:
            x, y = album.tab(number)
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
            face = Target.face(dist, (first.x, first.y, f"b{number:02d}01", 0, 0, 60, 60))
            wait_for([face], time.perf_counter())
        subprocess.run(["xdotool", "mousemove", str(NEXT_ARROW[0]), str(NEXT_ARROW[1])], check=True)
        for _ in FULL_PAGES:
            before = settle()
            subprocess.run(["xdotool", "click", "1"], check=True)
            wait_for_change(before, time.perf_counter())
        subprocess.run(["xdotool", "mousemove", "500", "740"], check=True)
        settle(1.0)
        return resident_mb(process.pid), proportional_mb(process.pid)
    finally:
        end(process)


def summary(name, values, unit=""):
    values = list(values)
    digits = 1 if unit else 3
    print(f"{name}_min{unit}: {min(values):.{digits}f}")
    print(f"{name}_median{unit}: {statistics.median(values):.{digits}f}")
    print(f"{name}_max{unit}: {max(values):.{digits}f}")


class Build:
    """One build of the program under test, in a folder copy of its own."""

    def __init__(self, label, dist, temp):
        self.label = label
        self.dist = dist
        self.folder = Path(temp) / (label or "dist")
        shutil.copytree(dist, self.folder)
        self.title_target = Target.face(dist, START_BUTTON)
        self.album_targets = [Target.face(dist, FIRST_PALETTE), Target.face(dist, LAST_PALETTE)]
        self.titles, self.albums, self.endings = [], [], []

    def run(self):
        title, ready, ending = run_plakora(self.folder, self.title_target, self.album_targets)
        self.titles.append(title)
        self.albums.append(ready)
        self.endings.append(ending)

    def report(self, trivials, trivial_resident, floor_resident, turns):
        suffix = f"_{self.label}" if self.label else ""
        summary(f"title_painted{suffix}_s", self.titles)
        summary(f"album_ready{suffix}_s", self.albums)
        summary(f"ending_enter_to_exit{suffix}_s", self.endings)
        title, trivial = statistics.median(self.titles), statistics.median(trivials)
        print(f"title_minus_trivial{suffix}_median_s: {title - trivial:.3f}")
        print(f"title_vs_trivial{suffix}_median: {title / trivial:.2f}")
        keys, clicks, xdotools, idle, resident = run_page_turns(self.folder, self.title_target,
                                                                self.album_targets, turns)
        print(f"album_idle_cpu{suffix}_percent: {100 * idle:.2f}")
        print(f"resident_album_100_stickers{suffix}_mb: {resident[0]:.1f}")
        print(f"resident_after_page_turns{suffix}_mb: {resident[1]:.1f}")
        print(f"resident_album_vs_trivial{suffix}: {resident[0] / statistics.median(trivial_resident):.2f}")
        full, proportional = full_use_memory(self.folder, self.dist, self.title_target, self.album_targets)
        print(f"resident_full_use{suffix}_mb: {full:.1f}")
        print(f"proportional_full_use{suffix}_mb: {proportional:.1f}")
        print(f"resident_full_use_vs_trivial{suffix}: {full / statistics.median(trivial_resident):.2f}")
        floor = statistics.median(floor_resident)
        print(f"resident_full_use_above_floor{suffix}_mb: {full - floor:.1f}")
        ms = lambda values: [1000 * v for v in values]  # noqa: E731
        print(f"page_turns{suffix}: {len(keys) + len(clicks)}")
        summary(f"page_key_to_painted{suffix}", ms(keys), "_ms")
        summary(f"page_key_after_look{suffix}", ms(k - KEY_LOOK_S for k in keys), "_ms")
        summary(f"page_arrow_click_to_painted{suffix}", ms(clicks), "_ms")
        summary(f"xdotool_run{suffix}", ms(xdotools), "_ms")


def main():
    trivial, floor = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3])
    # DIST, or LABEL=DIST for each of several builds measured side by side.
    specs = [arg.split("=", 1) if "=" in arg else ["", arg] for arg in sys.argv[4:]]
    with tempfile.TemporaryDirectory(prefix="plakora-bench-") as temp:
        builds = [Build(label, Path(dist), temp) for label, dist in specs]
        # The first of each warms Wine and the file cache; it is not counted.
        run_trivial(trivial)
        for build in builds:
            run_plakora(build.folder, build.title_target, build.album_targets)
        run_trivial(floor)
        trivials, trivial_resident, floor_resident = [], [], []
        for _ in range(runs):
            trivials.append(run_trivial(trivial, trivial_resident if not trivial_resident else None))
            run_trivial(floor, floor_resident)
            for build in builds:
                build.run()
        print(f"runs: {runs}")
        summary("trivial_window_s", trivials)
        print(f"resident_trivial_window_mb: {trivial_resident[0]:.1f}")
        print(f"resident_floor_window_mb: {statistics.median(floor_resident):.1f}")
        for build in builds:
            build.report(trivials, trivial_resident, floor_resident, max(1, runs // 2))


if __name__ == "__main__":
    main()
