"""A failure past every guard, made on purpose through the test switch
(PLAKORA_TEST_FAULT, then F12 on the album): a write through a null pointer
in the message loop, a C++ exception that nothing catches, or a recursion
that overflows the stack. The program
ends at once, the display is in its own mode again and the pointer free,
a minidump lies beside the log and the log says what happened, and what
the child stuck before it is on the page at the next start. Without the
switch the key does nothing."""

import struct
import subprocess
import time

import pytest

from album import Art, on_screen, open_album, opaque_point, pointer_free, prepare, same, saved, stick, wait_for_page
from plakora import DIST, probe, probe_state, screenshot, wait_until, xdotool

DUMP = "Plakora2.dmp"
FAULT_KEY = "F12"

# The switch's values, with the start of what the log then says.
FAULTS = {
    "1": "Crash: exception 0xC0000005 (writing 0x00000000)",
    "throw": "Crash: terminate: an exception nothing caught: the test switch's exception",
    "stack": "Crash: exception 0xC00000FD at",
}
ACCESS_VIOLATION = 0xC0000005
STACK_OVERFLOW = 0xC00000FD
# A stack overflow leaves the failing thread nothing to report with: the
# report thread writes it and ends the process, within a few seconds (about
# 1.5 here), before the failing thread's own last resort at 8 s.
STACK_REPORT_SECONDS = 6
THREAD_LIST, MODULE_LIST, EXCEPTION = 3, 4, 6


class Minidump:
    """The parts of a minidump file the tests look at."""

    def __init__(self, data):
        assert data[:4] == b"MDMP", data[:4]
        self.data = data
        count, directory = struct.unpack_from("<II", data, 8)
        self.streams = {}
        for i in range(count):
            kind, size, rva = struct.unpack_from("<III", data, directory + 12 * i)
            self.streams[kind] = (rva, size)

    def threads(self):
        rva, _ = self.streams[THREAD_LIST]
        return struct.unpack_from("<I", self.data, rva)[0]

    def modules(self):
        """Each module's file name (without its folder), base and size."""
        rva, _ = self.streams[MODULE_LIST]
        count = struct.unpack_from("<I", self.data, rva)[0]
        found = {}
        for i in range(count):
            base, size, _, _, name = struct.unpack_from("<QIIII", self.data, rva + 4 + 108 * i)
            length = struct.unpack_from("<I", self.data, name)[0]
            path = self.data[name + 4:name + 4 + length].decode("utf-16-le")
            found[path.replace("/", "\\").rsplit("\\", 1)[-1].lower()] = (base, size)
        return found

    def exception(self):
        """The failure's code and address, or None when the dump has none."""
        if EXCEPTION not in self.streams:
            return None
        rva, _ = self.streams[EXCEPTION]
        code, _, _, address = struct.unpack_from("<IIQQ", self.data, rva + 8)
        return code, address


@pytest.mark.parametrize("fault", sorted(FAULTS))
def test_a_failure_gives_the_screen_back_leaves_a_dump_and_keeps_what_was_stuck(make_plakora, fault):
    mode = probe("mode")
    assert mode, "the probe read no display mode"
    desktop = screenshot()
    copy = make_plakora()
    prepare(copy)
    copy.start(env={"PLAKORA_TEST_FAULT": fault})
    art = Art(copy)
    open_album(copy, art)
    stuck = [stick(copy, art, index, 150 + 200 * index, 180 + 90 * index) for index in range(3)]
    wait_for_page(copy, art, 1, stuck)
    # The page is saved a couple of seconds after the last change.
    time.sleep(3)

    # The failure comes while a sticker is dragged, the pointer held on the
    # page.
    copy.press(*on_screen(*opaque_point(art, stuck[-1], avoid=stuck[:-1])))
    copy.move(*on_screen(420, 300))
    assert not pointer_free(copy), "the drag does not hold the pointer on the page"
    copy.key(FAULT_KEY, delay=0)
    assert copy.wait_exit(STACK_REPORT_SECONDS if fault == "stack" else 30) != 0
    xdotool("mouseup", 1, check=False)

    wait_until(lambda: probe_state()["found"] == 0, 10, what="the window to go with the program")
    assert probe("mode") == mode
    assert same(copy.screenshot("after-crash.png"), desktop), "the screen is not as it was before the start"
    # Wine lets go of a dead process's pointer grab a moment after it ends;
    # under load that moment can be long.
    wait_until(lambda: pointer_free(copy), 10, what="the pointer to be free of the page")
    dump = Minidump(copy.read_bytes(DUMP))
    assert dump.threads() >= 1
    modules = dump.modules()
    assert "plakora2.exe" in modules, sorted(modules)
    if fault in ("1", "stack"):
        # The write or the call itself, in the program's own code, not in
        # the report.
        code, address = dump.exception()
        base, size = modules["plakora2.exe"]
        expected = ACCESS_VIOLATION if fault == "1" else STACK_OVERFLOW
        assert code == expected and base <= address < base + size, (hex(code), hex(address))
    crash = [line for line in copy.log_messages() if line.startswith("Crash:")]
    assert len(crash) == 1 and crash[0].startswith(FAULTS[fault]) and crash[0].endswith(f"\\{DUMP}"), crash

    # The page file is whole and holds every sticker, and the album shows them.
    assert saved(copy, 1) == stuck
    copy.start()
    open_album(copy, art)
    wait_for_page(copy, art, 1, stuck)
    assert copy.quit() == 0
    assert saved(copy, 1) == stuck


def test_with_the_log_off_the_dump_is_written_all_the_same(make_plakora):
    copy = make_plakora()
    prepare(copy)
    copy.start(log=False, env={"PLAKORA_TEST_FAULT": "1"})
    open_album(copy, Art(copy))
    copy.key(FAULT_KEY, delay=0)
    assert copy.wait_exit(30) != 0
    assert Minidump(copy.read_bytes(DUMP)).exception()[0] == ACCESS_VIOLATION
    assert not copy.path("log.txt").exists()


def test_without_the_switch_the_fault_key_does_nothing(make_plakora):
    copy = make_plakora()
    prepare(copy)
    copy.start()
    art = Art(copy)
    open_album(copy, art)
    copy.key(FAULT_KEY)
    # The album goes on after the key: a sticker is stuck and shows.
    stuck = [stick(copy, art, 4, 400, 300)]
    wait_for_page(copy, art, 1, stuck)
    assert copy.running()
    assert copy.quit() == 0
    assert not copy.path(DUMP).exists()
    assert not any(line.startswith("Crash:") for line in copy.log_messages())
    assert saved(copy, 1) == stuck


def test_the_program_does_not_import_dbghelp_which_it_loads_only_to_write_a_dump():
    # The cross build's own binutils read the import table.
    imports = subprocess.run(["i686-w64-mingw32-objdump", "-p", str(DIST / "Plakora2.exe")], capture_output=True,
                             text=True, check=True).stdout
    named = [line.split(":", 1)[1].strip().lower() for line in imports.splitlines() if "DLL Name:" in line]
    assert "kernel32.dll" in named and "dbghelp.dll" not in named, named
