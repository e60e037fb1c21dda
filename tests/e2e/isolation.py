"""A display, a Wine prefix and a sound server of a test module's own, so the
end-to-end test files can run side by side without seeing each other's
windows, input or sounds.

Switched on by PLAKORA_E2E_OWN_DISPLAY=1 (ctest sets it); without it the
tests use whatever display, prefix and sound server they were given.
"""

import os
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

SCREEN = "1024x768x24"


def _wait(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.1)
    raise TimeoutError(f"{what} did not come up in {timeout} s")


class Isolation:
    def __init__(self):
        self.folder = Path(tempfile.mkdtemp(prefix="plakora-e2e-"))
        self.saved = {}
        self.xvfb = None

    def _set(self, name, value):
        self.saved.setdefault(name, os.environ.get(name))
        os.environ[name] = value

    def start(self):
        self._start_display()
        self._copy_prefix()
        self._start_sound()
        return self

    def _start_display(self):
        # Xvfb picks a free display itself and tells us which: no race with
        # another test choosing a number at the same moment.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self._set("DISPLAY", f":{number}")
        _wait(lambda: subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0, 10, "the display")

    def _copy_prefix(self):
        # A prefix no program runs in (tools/test makes one): a prefix in use
        # changes under the copy.
        base = os.environ.get("PLAKORA_E2E_PREFIX") or os.environ.get("WINEPREFIX") or \
            str(Path(__file__).resolve().parents[2] / "build" / "wine-prefix")
        prefix = self.folder / "prefix"
        copied = subprocess.run(["cp", "-a", base, str(prefix)], capture_output=True, text=True)
        if copied.returncode != 0:
            raise RuntimeError(f"the Wine prefix {base} could not be copied: {copied.stderr.strip()}")
        self._set("WINEPREFIX", str(prefix))

    def _start_sound(self):
        if shutil.which("pulseaudio") is None:
            return
        runtime = self.folder / "pulse"
        runtime.mkdir(mode=0o700)
        self._set("XDG_RUNTIME_DIR", str(runtime))
        self._set("PULSE_SERVER", f"unix:{runtime}/pulse/native")
        subprocess.run(["pulseaudio", "--daemonize=yes", "--exit-idle-time=-1", "-n",
                        "--load=module-null-sink sink_name=capture",
                        "--load=module-native-protocol-unix"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            _wait(lambda: subprocess.run(["pactl", "info"], capture_output=True).returncode == 0, 5,
                  "the sound server")
        except TimeoutError:
            os.environ.pop("PULSE_SERVER", None)

    def stop(self):
        subprocess.run(["wineserver", "-k"], capture_output=True, timeout=30)
        subprocess.run(["wineserver", "-w"], capture_output=True, timeout=30)
        if os.environ.get("PULSE_SERVER"):
            subprocess.run(["pulseaudio", "--kill"], capture_output=True, timeout=30)
        if self.xvfb is not None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        for name, value in self.saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        shutil.rmtree(self.folder, ignore_errors=True)


def wanted():
    return os.environ.get("PLAKORA_E2E_OWN_DISPLAY") == "1"
