"""The background song: a Standard MIDI File of format 1, a bright arrangement
of the traditional nursery tune "Ah! vous dirai-je, maman" (public domain).

Two bars of bells lead in, the tune is played twice (the second time with the
bells doubling it an octave up and claps on the off-beats), and a two-bar
turnaround on the dominant leads back to the start, so the loop that the
player makes at the end of the file runs on without a jolt. Every note ends
before the end of its track and every track ends on the same bar line."""
import struct

DIVISION = 480            # ticks per quarter note
TEMPO = 535714            # microseconds per quarter note: 112 beats a minute
BEAT = DIVISION
BAR = 4 * BEAT
PERCUSSION = 9            # channel 10

# The tune, as (note, beats) with middle C = 60.
C, D, E, F, G, A = 72, 74, 76, 77, 79, 81
PHRASE_HOME = [(C, 1), (C, 1), (G, 1), (G, 1), (A, 1), (A, 1), (G, 2),
               (F, 1), (F, 1), (E, 1), (E, 1), (D, 1), (D, 1), (C, 2)]
PHRASE_AWAY = [(G, 1), (G, 1), (F, 1), (F, 1), (E, 1), (E, 1), (D, 2)] * 2
TUNE = PHRASE_HOME + PHRASE_AWAY + PHRASE_HOME          # twelve bars
TURNAROUND = [(A, 1), (G, 1), (F, 1), (A, 1), (G, 1), (F, 1), (E, 1), (D, 1)]

# One chord for every half bar of the tune.
TUNE_CHORDS = ["C", "C", "F", "C", "F", "C", "G", "C",
               "C", "G7", "C", "G", "C", "G7", "C", "G",
               "C", "C", "F", "C", "F", "C", "G", "C"]
INTRO_CHORDS = ["C", "C", "G7", "G7"]
TURNAROUND_CHORDS = ["F", "F", "G7", "G7"]
VOICINGS = {"C": (60, 64, 67), "F": (60, 65, 69), "G": (59, 62, 67), "G7": (59, 62, 65, 67)}
BASS = {"C": (36, 43), "F": (41, 48), "G": (43, 38), "G7": (43, 38)}

INTRO_BARS = 2
TUNE_BARS = 12
SONG_BARS = INTRO_BARS + 2 * TUNE_BARS + 2
FIRST_TUNE = INTRO_BARS * BAR
SECOND_TUNE = FIRST_TUNE + TUNE_BARS * BAR
TURNAROUND_START = SECOND_TUNE + TUNE_BARS * BAR
END = SONG_BARS * BAR


def vlq(value):
    """A MIDI variable-length quantity."""
    groups = [value & 0x7F]
    value >>= 7
    while value:
        groups.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(groups))


def meta(kind, data):
    return bytes((0xFF, kind)) + vlq(len(data)) + data


class Track:
    """The events of one track, kept with their absolute times until written."""

    def __init__(self, name, channel=None, program=None, volume=100, pan=64):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        self.add(0, meta(0x03, name.encode("ascii")), order=0)
        if channel is not None:
            if program is not None:
                self.control(0, 0xC0, program)
            self.control(0, 0xB0, 7, volume)
            self.control(0, 0xB0, 10, pan)
            self.control(0, 0xB0, 91, 40)

    def add(self, tick, data, order=2):
        self.events.append((tick, order, data))

    def control(self, tick, status, *values):
        self.add(tick, bytes((status | self.channel,) + values), order=1)

    def note(self, tick, length, key, velocity):
        # note-offs sort before note-ons at the same tick
        self.add(tick, bytes((0x90 | self.channel, key, velocity)), order=3)
        self.add(tick + length, bytes((0x90 | self.channel, key, 0)), order=2)

    def chunk(self):
        """The track chunk: events in time order with running status for
        channel messages, closed by an end-of-track on the last bar line."""
        if self.channel is not None:
            self.control(END, 0xB0, 123, 0)      # all notes off
        body = bytearray()
        now = 0
        running = None
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += vlq(tick - now)
            now = tick
            if data[0] < 0xF0 and data[0] == running:
                body += data[1:]
            else:
                body += data
                running = data[0] if data[0] < 0xF0 else None
        body += vlq(END - now) + meta(0x2F, b"")
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def _melody(track, start, notes, velocity, transpose=0, gate=0.88):
    tick = start
    for index, (key, beats) in enumerate(notes):
        accent = 8 if (tick % BAR) == 0 else 0
        track.note(tick, int(beats * BEAT * gate), key + transpose, velocity + accent - (index % 2) * 4)
        tick += beats * BEAT
    return tick


def conductor():
    track = Track("Plakora 2")
    track.add(0, meta(0x51, TEMPO.to_bytes(3, "big")), order=1)
    track.add(0, meta(0x58, bytes((4, 2, 24, 8))), order=1)
    track.add(0, meta(0x59, bytes((0, 0))), order=1)
    return track


def melody():
    track = Track("Marimba", channel=0, program=12, volume=112, pan=64)
    _melody(track, FIRST_TUNE, TUNE, 92)
    _melody(track, SECOND_TUNE, TUNE, 88)
    _melody(track, TURNAROUND_START, TURNAROUND, 86)
    return track


def bells():
    track = Track("Bells", channel=1, program=9, volume=84, pan=84)
    sparkle = [(60, 64, 67, 72, 67, 64, 60, 64), (59, 62, 65, 67, 71, 67, 65, 62)]
    for bar, keys in enumerate(sparkle):
        for step, key in enumerate(keys):
            track.note(bar * BAR + step * BEAT // 2, BEAT // 2 - 40, key + 24, 70 + (8 if step == 0 else 0))
    _melody(track, SECOND_TUNE, TUNE, 58, transpose=12, gate=0.7)
    # a rising sparkle over the last beats of the turnaround, leading home
    for step, key in enumerate((79, 83, 86, 89)):
        track.note(END - BAR + 2 * BEAT + step * BEAT // 2, BEAT // 2 - 40, key + 12, 56 + 4 * step)
    return track


def _half_bars(chords, start):
    return [(start + index * 2 * BEAT, name) for index, name in enumerate(chords)]


def _all_chords():
    return (_half_bars(INTRO_CHORDS, 0) + _half_bars(TUNE_CHORDS, FIRST_TUNE)
            + _half_bars(TUNE_CHORDS, SECOND_TUNE) + _half_bars(TURNAROUND_CHORDS, TURNAROUND_START))


def strums():
    """Ukulele-like chords: a down strum on the beat and a lighter
    down-up on the second beat of every half bar."""
    track = Track("Ukulele", channel=2, program=24, volume=80, pan=44)
    for start, name in _all_chords():
        keys = VOICINGS[name]
        for offset, length, velocity, upward in ((0, BEAT - 30, 62, False), (BEAT, BEAT // 2 - 30, 46, False),
                                                 (BEAT + BEAT // 2, BEAT // 2 - 30, 50, True)):
            order = list(reversed(keys)) if upward else list(keys)
            for string, key in enumerate(order):
                spread = string * 12
                track.note(start + offset + spread, length - spread, key, velocity - string * 2)
    return track


def bass():
    track = Track("Bass", channel=3, program=32, volume=96, pan=64)
    for start, name in _all_chords():
        root, fifth = BASS[name]
        track.note(start, BEAT - 60, root, 80)
        track.note(start + BEAT, BEAT - 90, fifth, 66)
    return track


def percussion():
    track = Track("Shaker", channel=PERCUSSION, volume=70, pan=64)
    for bar in range(SONG_BARS):
        start = bar * BAR
        in_second_tune = SECOND_TUNE <= start < TURNAROUND_START
        for step in range(8):
            track.note(start + step * BEAT // 2, 60, 70, 44 if step % 2 == 0 else 30)   # maracas
        if bar >= INTRO_BARS:
            for beat in (0, 2):
                track.note(start + beat * BEAT, 90, 36, 52)                            # soft kick
        if in_second_tune:
            for beat in (1, 3):
                track.note(start + beat * BEAT, 90, 39, 34)                            # light claps
    return track


def song_bytes():
    tracks = [conductor(), melody(), bells(), strums(), bass(), percussion()]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), DIVISION)
    return header + b"".join(track.chunk() for track in tracks)


def write(path):
    path.write_bytes(song_bytes())
