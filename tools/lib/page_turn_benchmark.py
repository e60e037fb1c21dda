"""Times page turns as seen from outside the program, against the trivial
one-window program answering the same input in the same run.

With 100 stickers on each of pages 1 and 2 and the album open on page 1,
the probe (build/tests/bench/page_turn_probe.exe, run inside Wine) sends
Page Down, Page Up and clicks on the next and previous arrows itself and
watches a strip of the page on the screen:

  page_down_after_look   the new page on the screen, less the moment the
                         arrow's pressed look showed and its 125 ms
  page_key_to_look       the key sent to the arrow's pressed look shown
  next_arrow_click       a click (press and release) on the next-page arrow
                         to the new page on the screen
  previous_arrow_click   the same on the previous-page arrow
  trivial_key,           the same probe's key and click against the trivial
  trivial_click          window, which shows another colour on each
  screen_grab            one look at the screen as the probe takes it: every
                         figure above is late by up to one such look

Prints one `name: value` a line in milliseconds (the grab in
microseconds), each with the min, median and max of its runs. Called by
tools/bench-page-turn, which sets up the display and Wine.
"""

import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import start_up_benchmark as bench  # noqa: E402

KEY_LOOK_MS = 125


def run_probe(probe, *args):
    out = subprocess.run([bench.WINE_RUN, probe, *map(str, args)], capture_output=True, text=True,
                         timeout=600).stdout
    return [line.split() for line in out.splitlines() if line.strip()]


def measured(lines, kind, column):
    values = [float(parts[column]) for parts in lines if parts[0] == kind]
    missed = [v for v in values if v < 0]
    if missed:
        raise TimeoutError(f"{len(missed)} of the {kind} turns did not show on the screen")
    return values


def trivial_round(trivial, probe, rounds):
    process = bench.launch(trivial, Path(trivial).parent)
    try:
        bench.wait_for_trivial(time.perf_counter())
        lines = run_probe(probe, "trivial", rounds)
    finally:
        bench.end(process)
    return measured(lines, "key", 2), measured(lines, "click", 1)


def album_round(build, probe, rounds):
    folder = build.folder
    (folder / "save2").mkdir(exist_ok=True)
    (folder / "options2.dta").write_bytes(bench.album.options_file())
    for page, first in ((1, 0), (2, 100)):
        (folder / bench.album.PAGE_FILES[page]).write_bytes(bench.album.page_file(bench.hundred_stickers(first)))
    process = bench.launch("Plakora2.exe", folder)
    try:
        started = time.perf_counter()
        bench.wait_for([build.title_target], started)
        window = bench.windows("Plakora 2")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Return"], check=True)
        bench.wait_for(build.album_targets, started)
        bench.settle()
        lines = run_probe(probe, "album", rounds)
    finally:
        bench.end(process)
    keys = [parts for parts in lines if parts[0] == "key"]
    looks = measured(keys, "key", 1)
    pages = measured(keys, "key", 2)
    clicks = measured(lines, "click", 1)
    return {
        "page_down_after_look": [p - lk - KEY_LOOK_MS for lk, p in zip(looks[0::2], pages[0::2])],
        "page_up_after_look": [p - lk - KEY_LOOK_MS for lk, p in zip(looks[1::2], pages[1::2])],
        "page_key_to_look": looks,
        "next_arrow_click": clicks[0::2],
        "previous_arrow_click": clicks[1::2],
    }


def main():
    trivial, probe, runs, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    dist = Path(sys.argv[5])
    figures = {}

    def add(name, values):
        figures.setdefault(name, []).extend(values)

    with tempfile.TemporaryDirectory(prefix="plakora-bench-") as temp:
        build = bench.Build("", dist, temp)
        # The first start warms Wine and the file cache; it is not counted.
        bench.run_plakora(build.folder, build.title_target, build.album_targets)
        grabs = []
        for _ in range(runs):
            keys, clicks = trivial_round(trivial, probe, rounds)
            add("trivial_key", keys)
            add("trivial_click", clicks)
            for name, values in album_round(build, probe, rounds).items():
                add(name, values)
            grabs.append(float(run_probe(probe, "grab")[0][1]))
    print(f"runs: {runs}")
    print(f"turns_per_kind: {runs * rounds}")
    bench.summary("screen_grab", grabs, "_us")
    for name, values in figures.items():
        bench.summary(name, values, "_ms")
    for name, comparison in (("page_down_after_look", "trivial_key"), ("next_arrow_click", "trivial_click")):
        ratio = statistics.median(figures[name]) / statistics.median(figures[comparison])
        print(f"{name}_vs_{comparison}_median: {ratio:.2f}")


if __name__ == "__main__":
    main()
