import subprocess

import pytest

import isolation
from plakora import Plakora, program_windows, wait_until, xdotool


@pytest.fixture(scope="session", autouse=True)
def own_display():
    """Under ctest every test file gets a display, prefix and sound server of
    its own, so the files can run side by side."""
    if not isolation.wanted():
        yield
        return
    own = isolation.Isolation().start()
    try:
        yield
    finally:
        own.stop()


@pytest.fixture(autouse=True)
def no_program_left_over():
    """Every test starts with no copy of the program on the display."""
    if program_windows():
        subprocess.run(["wineserver", "-k"], timeout=30)
        wait_until(lambda: not program_windows(), 20, what="an old window to go")
    yield


@pytest.fixture(autouse=True)
def no_button_left_held():
    """A test that fails while it holds a mouse button lets it go, so the
    next one starts with the buttons up."""
    yield
    xdotool("mouseup", 1, check=False)
    xdotool("mouseup", 3, check=False)


@pytest.fixture
def make_plakora(tmp_path):
    """Makes copies of the program, each in a folder of its own; all of them
    have ended when the test ends."""
    made = []

    def make(folder="plakora"):
        copy = Plakora(tmp_path / folder)
        made.append(copy)
        return copy

    yield make
    for copy in made:
        copy.stop()


@pytest.fixture
def plakora(make_plakora):
    """The program, started with its log on, its window up."""
    return make_plakora().start()
