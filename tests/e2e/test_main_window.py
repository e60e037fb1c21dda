"""The bare main window: where it stands, its single instance (a copy started
while another is ending waits for it and opens), its loop and how it
ends."""

import subprocess
import time
from pathlib import Path

from album import Art, started, wait_for_face, wait_for_screen
from plakora import (SCREEN, WINDOW_PROBE, WINE_RUN, Plakora, cover_window, probe, probe_state, program_windows,
                     wait_until)

BEGIN_LOOP = "------------------Beginning of Message Loop------------------"
END_LOOP = "------------------End of Message Loop------------------"


def test_the_window_is_borderless_at_the_top_left_and_fills_the_screen(plakora):
    assert plakora.geometry() == (0, 0, *SCREEN)
    # Not one pixel of frame, caption or desktop: the title screen covers
    # the whole screen, the backdrop's tile reaching every corner.
    title = Art(plakora).title_screen()
    shot = wait_for_screen(plakora, title, timeout=30, name="window.png")
    assert shot.size == SCREEN


def test_the_log_tells_the_start_up_in_order(plakora):
    messages = plakora.log_messages()
    folder = messages[4].removeprefix("WM_Create ")
    assert messages[:8] == [
        "CFileManager::ChooseAlbumFolder: the album is kept beside the program, in " + folder,
        "WM_Create",
        "CFileManager::CheckForAndCreateDirectory save2",
        "WM_Create ",
        "WM_Create " + folder,
        "CCheckFile CheckMissingFiles.",
        folder + "\\options2.dta",
        "WM_Create END",
    ]
    assert folder == "Z:" + str(plakora.folder).replace("/", "\\")
    start = messages.index(BEGIN_LOOP)
    assert messages[start - 1] == "" and messages[start + 1] == ""
    hglobal = [m for m in messages if m.startswith("hGlobal ")]
    assert len(hglobal) == 1
    shared, own = hglobal[0].removeprefix("hGlobal ").split("  CApplication->getHWnd() ")
    assert shared == own and int(own) != 0


def test_an_album_kept_beside_the_program_never_maps_the_shell(plakora):
    # The shell only names the account's folders, asked for where the
    # program's folder cannot be written or a picture of a page is saved.
    wait_for_screen(plakora, Art(plakora).title_screen(), timeout=30)
    maps = Path(f"/proc/{plakora.process.pid}/maps").read_text().lower()
    assert "user32.dll" in maps and "shell32.dll" not in maps


def test_without_the_log_switch_nothing_is_logged(make_plakora):
    copy = make_plakora().start(log=False)
    assert copy.quit() == 0
    assert not copy.path("log.txt").exists()


def test_alt_f4_ends_the_program_with_exit_code_0(plakora):
    assert plakora.quit() == 0
    messages = plakora.log_messages()
    assert messages[-3:] == ["", END_LOOP, ""]
    # The display mode was taken and given back without a failure.
    assert not [m for m in messages if m.endswith("Failed")]
    wait_until(lambda: not program_windows(), 10, what="the window to go")


def test_a_second_copy_exits_at_once_and_brings_the_first_to_the_front(plakora):
    with cover_window():
        wait_until(lambda: probe_state()["foreground"] == 0, 10, what="the cover to take the front")
        probe("minimise")
        assert probe_state()["iconic"] == 1

        second = Plakora(plakora.folder).start(wait=False)
        assert second.wait_exit(30) == 0
        assert len(program_windows()) == 1

        state = wait_until(lambda: (s := probe_state())["foreground"] and s, 10, what="the first to come back")
        assert state == {"found": 1, "iconic": 0, "foreground": 1, "visible": 1}
        messages = plakora.log_messages()
        assert messages.count(BEGIN_LOOP) == 1, "the second copy got nowhere near its own loop"
        # Made active again after the cover took it away.
        left = max(i for i, m in enumerate(messages) if m == "WM_Activateapp: wParam = 0")
        assert "WM_Activateapp: wParam = 1" in messages[left:]
    assert plakora.running()


def test_a_second_copy_started_after_the_first_has_quit_starts_normally(plakora):
    assert plakora.quit() == 0
    wait_until(lambda: not program_windows(), 10, what="the window to go")

    again = Plakora(plakora.folder).start()
    try:
        assert again.geometry() == (0, 0, *SCREEN)
        assert again.log_messages().count(BEGIN_LOOP) == 2
        assert again.quit() == 0
    finally:
        again.stop()


def test_a_copy_started_while_another_is_ending_waits_for_its_end_then_opens_normally(make_plakora):
    # The probe holds the program's mutex as a copy on its way out does,
    # and ends without letting it go.
    ending = subprocess.Popen([WINE_RUN, WINDOW_PROBE, "ending", "4"], stdout=subprocess.PIPE, text=True)
    try:
        assert ending.stdout.readline().strip() == "ending"
        copy = make_plakora().start(wait=False)
        time.sleep(2)
        assert copy.running(), "the new copy gave up while the other was still ending"
        assert not program_windows()
        assert ending.wait(30) == 0
    finally:
        ending.kill()
    copy.wait_for_window()
    wait_for_screen(copy, Art(copy).title_screen(), timeout=30)
    assert any(m.startswith("CSingleInstance::IsFirstInstance: waited ") for m in copy.log_messages())
    assert copy.quit() == 0


def test_a_copy_started_right_after_the_ending_screen_opens_the_album_again(make_plakora):
    first = make_plakora()
    started(first)
    first.key("q")
    wait_for_face(first, "EndingScrnDialogBkg")
    # Started the moment the ending screen is answered: whether it finds the
    # first copy still ending or already gone, it opens.
    first.key("Return", delay=0)
    again = Plakora(first.folder).start(wait=False)
    try:
        assert first.wait_exit(30) == 0
        again.wait_for_window()
        wait_for_screen(again, Art(again).title_screen(), timeout=30)
        assert again.log_messages().count(BEGIN_LOOP) == 2
        assert again.quit() == 0
    finally:
        again.stop()
