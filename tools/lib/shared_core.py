"""An old one-core computer on a big one, for the benchmarks: the program
and the Wine server that passes its messages held to one core, beside a
CPU hog of equal priority that never sleeps on that same core, as another
program busy all the time (a virus scan, an update) takes its turns with
the album on a computer with one core. The kernel then shares the core
between them in turns of a few milliseconds: the album gets about half of
it while it works and waits for its turn after each input, which is what a
slow computer does to it. The core is chosen from the machine's free ones
when the holding begins; the X server and the benchmark that sends the
input and watches the screen stay free, as the machine's input and screen
would."""

import os
import subprocess
import sys
import time
from pathlib import Path

HOG = "while True: pass"


def core_times():
    """Busy and total jiffies of every core, by its number."""
    times = {}
    for line in Path("/proc/stat").read_text().splitlines():
        name, *fields = line.split()
        if name.startswith("cpu") and name != "cpu":
            values = [int(v) for v in fields]
            idle = values[3] + values[4]
            times[int(name[3:])] = (sum(values) - idle, sum(values))
    return times


def free_core(seconds=0.5):
    """The core this process may use that was the least busy over the next
    moment."""
    allowed = os.sched_getaffinity(0)
    before = core_times()
    time.sleep(seconds)
    after = core_times()

    def busy(core):
        work = after[core][0] - before[core][0]
        total = after[core][1] - before[core][1]
        return work / total if total else 1.0

    return min((core for core in after if core in allowed and core in before), key=busy)


def wine_server():
    """The process of the Wine server of this prefix."""
    prefix = f"WINEPREFIX={os.environ['WINEPREFIX']}".encode()
    for folder in Path("/proc").iterdir():
        try:
            if (folder / "comm").read_text().startswith("wineserver") and \
                    prefix in (folder / "environ").read_bytes().split(b"\0"):
                return int(folder.name)
        except (OSError, ValueError):
            continue
    raise RuntimeError("no Wine server runs for this prefix")


class SharedCore:
    """While held, programs started with `prefix` in front and the Wine
    server run on one core with a hog beside them."""

    def __init__(self):
        self.core = None
        self.hog = None
        self.server = None
        self.server_cores = None
        self.how = "one core shared with a CPU hog of equal priority, the core chosen from the free ones"

    @property
    def prefix(self):
        return ("taskset", "-c", str(self.core))

    def begin(self):
        """Chooses the core and starts the hog on it, before the program
        starts."""
        self.core = free_core()
        self.hog = subprocess.Popen(["taskset", "-c", str(self.core), sys.executable, "-c", HOG])
        self.server = wine_server()
        self.server_cores = os.sched_getaffinity(self.server)
        os.sched_setaffinity(self.server, {self.core})

    def hold(self, process):
        """Nothing more for a program started with the prefix: it runs on
        the core already (start_up_benchmark's starts call this)."""

    def end(self):
        """The hog gone and the server free for the next free run."""
        if self.hog is not None:
            self.hog.kill()
            self.hog.wait()
            self.hog = None
        if self.server is not None:
            try:
                os.sched_setaffinity(self.server, self.server_cores)
            except ProcessLookupError:
                pass
            self.server = None
