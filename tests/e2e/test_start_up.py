"""What the program checks and makes when it starts: the save folder, the
options file, the required data files and the first page."""

import struct

from plakora import probe, program_windows, wait_until
from test_save_faults import held


def test_a_first_start_makes_the_save_folder_and_an_options_file_with_four_hints(plakora):
    assert plakora.path("save2").is_dir()
    assert plakora.read_bytes("options2.dta") == struct.pack("<i8s5i", 8, b"STKROPTN", 512, 1, 1, 1, 1)
    messages = plakora.log_messages()
    for line in ["CFileManager::CheckForAndCreateDirectory save2", "CCheckFile CheckMissingFiles.",
                 "CAnimDoc::ReadSprites: ***********Start Here***********"]:
        assert line in messages
    # Page 1 has no page file yet: nothing to read, no stickers.
    assert "CAnimDoc::ReadSprites: END" not in messages


def test_stored_hints_and_pages_are_read_and_left_alone_at_start(make_plakora):
    copy = make_plakora()
    copy.path("save2").mkdir()
    options = struct.pack("<i8s5i", 8, b"STKROPTN", 512, 0, 1, 0, 1)
    copy.path("options2.dta").write_bytes(options)
    page = struct.pack("<i8si", 8, b"PLAKORA2", 512) + struct.pack("<5i", 3, 100, 120, 11, 0)
    copy.path("save2/page01.sav").write_bytes(page)
    copy.start()
    assert copy.read_bytes("options2.dta") == options
    messages = copy.log_messages()
    start = messages.index("CAnimDoc::ReadSprites: ***********Start Here***********")
    assert messages[start + 1:start + 3] == ["unexpected end of file", "CAnimDoc::ReadSprites: END"]


def test_a_missing_data_file_is_named_in_a_box_and_the_program_ends(make_plakora):
    copy = make_plakora()
    for name in ["b0004.dat", "m0006.dat"]:
        copy.path("data2/" + name).unlink()
    copy.start(wait=False)

    texts = wait_until(lambda: probe("box", "Error"), 60, what="the Error box")
    windows_path = "Z:" + str(copy.folder).replace("/", "\\") + "\\data2\\b0004.dat"
    assert f"Static: A file ({windows_path}) needed for Plakora is missing." in texts.splitlines()
    assert "m0006" not in texts
    assert not program_windows(), "the main window never shows"

    assert probe("ok", "Error") == ""
    assert copy.wait_exit(30) == 0
    assert not probe("box", "Error")
    assert not program_windows()
    messages = copy.log_messages()
    assert "No handle was created." in messages
    assert "Beginning of Message Loop" not in " ".join(messages)
    # Nothing after the check ran: no options read or written.
    assert not copy.path("options2.dta").exists()


def test_a_data_file_held_with_no_sharing_at_start_is_named_as_missing(make_plakora):
    # The files are checked while the window is made: a file another
    # program holds then still stops the start, before the album shows.
    copy = make_plakora()
    with held(copy, "data2/m0003.dat", 10000):
        copy.start(wait=False)
        texts = wait_until(lambda: probe("box", "Error"), 60, what="the Error box")
        windows_path = "Z:" + str(copy.folder).replace("/", "\\") + "\\data2\\m0003.dat"
        assert f"Static: A file ({windows_path}) needed for Plakora is missing." in texts.splitlines()
        assert not program_windows(), "the main window never shows"
        assert probe("ok", "Error") == ""
        assert copy.wait_exit(30) == 0
