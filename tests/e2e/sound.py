"""Hears what the program plays: a recording of the test sound server's null
sink, and the loud stretches in it."""

import array
import os
import shutil
import subprocess
import tempfile
import time

RATE = 22050


def available():
    return bool(os.environ.get("PULSE_SERVER")) and shutil.which("parec") is not None and \
        subprocess.run(["pactl", "info"], capture_output=True).returncode == 0


class Recording:
    """Records the sink's monitor from start() until stop()."""

    def __init__(self):
        self._file = None
        self._process = None
        self.samples = array.array("h")

    def start(self):
        self._file = tempfile.TemporaryFile()
        self._process = subprocess.Popen(
            ["parec", "-d", "capture.monitor", "--raw", "--format=s16le", f"--rate={RATE}", "--channels=1",
             "--latency-msec=20"],
            stdout=self._file, stderr=subprocess.DEVNULL)
        time.sleep(0.3)
        return self

    def stop(self):
        time.sleep(0.3)
        self._process.terminate()
        self._process.wait(timeout=10)
        self._file.seek(0)
        data = self._file.read()
        self._file.close()
        self.samples = array.array("h", data[: len(data) // 2 * 2])
        return self

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    def peak(self):
        """The loudest sample as a share of full scale."""
        return max((abs(s) for s in self.samples), default=0) / 32768

    def sounds(self, threshold=0.05, gap=0.03):
        """The loud stretches as (start, length) in seconds."""
        limit = int(threshold * 32768)
        quiet = int(gap * RATE)
        found, start, last = [], None, None
        for i, s in enumerate(self.samples):
            if abs(s) >= limit:
                if start is None:
                    start = i
                last = i
            elif start is not None and i - last > quiet:
                found.append((start / RATE, (last - start) / RATE))
                start = None
        if start is not None:
            found.append((start / RATE, (last - start) / RATE))
        return found
