"""The background music in the real program: the song file beside the
program is read when the program starts and again whenever it becomes the
active application; what goes wrong with it is only logged. (Wine has no
MIDI device here, so what is sent is checked by the unit tests on a
recording port.)"""

import struct

import pytest

from plakora import cover_window, probe_state, wait_until

SONG = "Plakora2.mid"
REPORT = "LoadMidiFile reports: "
STARTED = "MidiManager.InitializedMIDI() ******;"
PLAY = "PlayMIDI BattleMode 0"
ACTIVATED = "MIDI_MANAGER::ActivateApp 1"


def reports(messages):
    return [m for m in messages if m.startswith(REPORT)]


def track(data):
    return b"MTrk" + struct.pack(">I", len(data)) + data


def song(*tracks, format=0):
    return b"MThd" + struct.pack(">IhhH", 6, format, len(tracks), 480) + b"".join(tracks)


def test_with_its_song_file_the_music_starts_without_a_word_in_the_log(plakora):
    messages = plakora.log_messages()
    play = messages.index(PLAY)
    # Already active when the music manager started: the song was read then.
    assert ACTIVATED in messages[:play]
    assert messages[play + 1] == STARTED
    assert plakora.quit() == 0
    assert reports(plakora.log_messages()) == []


# The music file as it is found, and the reader's message for it.
FAULTY_SONGS = [
    ("missing", None, "File cannot be loaded for reading."),
    ("not-music", b"This is not a song.\r\n" * 4, "Error encountered when reading the MIDI header chunk."),
    ("no-end-of-track", song(track(b"\x00\x90\x3c\x40")),
     "Error encountered in file: Track 0 Offset 4: Delta-time problem."),
]


@pytest.mark.parametrize("content, message", [case[1:] for case in FAULTY_SONGS],
                         ids=[case[0] for case in FAULTY_SONGS])
def test_a_missing_or_faulty_song_file_is_reported_in_the_log_and_the_program_runs_on(make_plakora, content,
                                                                                          message):
    copy = make_plakora()
    if content is None:
        copy.path(SONG).unlink()
    else:
        copy.path(SONG).write_bytes(content)
    copy.start()
    messages = copy.log_messages()
    report = messages.index(REPORT + message)
    # The message's own line end leaves an empty line behind it.
    assert messages[report + 1:report + 3] == ["", STARTED]
    assert len(reports(messages)) == 1
    assert copy.running()
    assert copy.quit() == 0


def test_coming_back_to_the_program_reads_the_song_file_again(plakora, make_plakora):
    with cover_window():
        wait_until(lambda: probe_state()["foreground"] == 0, 10, what="the cover to take the front")
        wait_until(lambda: plakora.log_contains("WM_Activateapp: wParam = 0"), 10, what="the deactivation")
        plakora.path(SONG).unlink()
        # A second copy brings the first back to the front and ends.
        assert make_plakora(plakora.folder.name).start(wait=False).wait_exit(30) == 0
        wait_until(lambda: probe_state()["foreground"] == 1, 10, what="the program to come back")
        wait_until(lambda: reports(plakora.log_messages()), 10, what="the report of the missing song")

    messages = plakora.log_messages()
    back = max(i for i, m in enumerate(messages) if m == ACTIVATED)
    assert messages[back:back + 3] == [ACTIVATED, PLAY, REPORT + "File cannot be loaded for reading."]
    assert reports(messages[:back]) == []
    assert plakora.quit() == 0
