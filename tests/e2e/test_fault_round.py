"""A child plays while the computer gets in the way at random: the save
folder and page files are locked and unlocked (made immutable), and page
files are held open by another program for a few seconds. A model follows
every sticker stuck and every turn; at the end the album is quit, sometimes
with the folder still locked, and every change the model made must be on
disk or in the rescue place, and come back at the next start. The suite runs
a short round; tools/fault-test runs a longer one."""

import os
import random
import shutil
import subprocess
import time

from album import PAGE_FILES, Art, centred, on_screen, open_album, palette, prepare, read_page, saved, sticker_size
from album import wait_for_page
from plakora import WINE_RUN
from test_save_faults import HOLD_FILE, account_folder

ACTIONS = int(os.environ.get("PLAKORA_FAULT_ACTIONS", "30"))
SEED = int(os.environ.get("PLAKORA_FAULT_SEED", "5"))
NEXT = {1: 2, 2: 0, 0: 1}
PRIOR = {after: before for before, after in NEXT.items()}


class Faults:
    """What is in the album's way now; all of it ends with end()."""

    def __init__(self, copy):
        self.copy = copy
        self.locked = set()
        self.holders = []

    def lock(self, path):
        if path.exists() and path not in self.locked:
            subprocess.run(["chattr", "+i", str(path)], check=True)
            self.locked.add(path)

    def unlock(self, path):
        if path in self.locked:
            subprocess.run(["chattr", "-i", str(path)], check=True)
            self.locked.discard(path)

    def hold(self, relative, milliseconds):
        if self.copy.path(relative).exists():
            self.holders.append(subprocess.Popen([WINE_RUN, HOLD_FILE, relative.replace("/", "\\"), str(milliseconds)],
                                                 cwd=self.copy.folder, stdout=subprocess.DEVNULL,
                                                 stderr=subprocess.DEVNULL))

    def unlock_all(self):
        for path in list(self.locked):
            self.unlock(path)

    def end(self):
        self.unlock_all()
        for holder in self.holders:
            holder.wait(timeout=60)
        self.holders.clear()


def inside(rng, art, index):
    width, height = sticker_size(art, index)
    return (rng.randrange(width // 2 + 10, 844 - (width - width // 2) - 10),
            rng.randrange(height // 2 + 10, 588 - (height - height // 2) - 10))


def test_every_change_survives_locks_and_holds_at_random(make_plakora):
    rng = random.Random(SEED)
    copy = make_plakora()
    rescue = account_folder("Local") / "Plakora 2" / "Rescued pages"
    shutil.rmtree(rescue, ignore_errors=True)
    prepare(copy)
    copy.start()
    art = Art(copy)
    open_album(copy, art)
    model = {page: [] for page in PAGE_FILES}
    page = 1
    faults = Faults(copy)
    save2 = copy.path("save2")
    try:
        for _ in range(ACTIONS):
            roll = rng.random()
            if roll < 0.45 and len(model[page]) < 60:
                index = rng.randrange(28)
                x, y = inside(rng, art, index)
                copy.click(*palette(index))
                copy.move(*on_screen(x, y))
                copy.click(*on_screen(x, y))
                model[page].append(centred(art, index, x, y))
            elif roll < 0.6:
                forward = rng.random() < 0.5
                page = NEXT[page] if forward else PRIOR[page]
                copy.key("Next" if forward else "Prior")
                # As a child looks at the page before going on: a file held
                # as it was turned to is read once it is free.
                wait_for_page(copy, art, page, model[page], timeout=20)
            elif roll < 0.8:
                path = save2 if roll < 0.7 else copy.path(PAGE_FILES[rng.randrange(3)])
                if path in faults.locked:
                    faults.unlock(path)
                else:
                    faults.lock(path)
            elif roll < 0.9:
                faults.hold(PAGE_FILES[rng.randrange(3)], rng.randrange(500, 4000))
            else:
                time.sleep(rng.uniform(0.5, 3))
        wait_for_page(copy, art, page, model[page], timeout=20)
        # Quit with the folder still locked, or with the way clear.
        if rng.random() < 0.5:
            faults.unlock_all()
        assert copy.quit(timeout=60) == 0
        rescued = {p: read_page(path.read_bytes()) for p in PAGE_FILES
                   for path in rescue.glob("*/" + PAGE_FILES[p].split("/")[1])}
        for p in PAGE_FILES:
            on_disk = saved(copy, p)
            assert on_disk == model[p] or rescued.get(p) == model[p], (p, on_disk, rescued.get(p), model[p])
    finally:
        faults.end()

    # The next start has every page as the model left it.
    copy.start()
    open_album(copy, art)
    wait_for_page(copy, art, 1, model[1], timeout=20)
    assert copy.quit() == 0
    for p in PAGE_FILES:
        assert saved(copy, p) == model[p], p
