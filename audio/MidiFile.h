#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The Standard MIDI File reader behind the background music. A song of
// format 0 or 1, plain or in a RIFF wrapper, is read whole into memory and
// every track's structure is checked before anything is played; the tracks
// stay raw bytes, which the sequencer walks again while it plays.
//
// The reader is called from the main thread and from the music timer's
// thread, so it hands its message back as a value and keeps no state.

// One track chunk's data with the sequencer's cursor over it.
struct MidiTrack
{
    uint32_t length = 0;
    std::vector<uint8_t> data;      // exactly the chunk's bytes
    uint32_t readPosition = 0;      // offset into data
    uint8_t runningStatus = 0;
    uint32_t started = 0;           // the first delta time has been read
    uint32_t finished = 0;          // the end-of-track event has been played
    // Ticks until the next event. A double, not a float: a float loses the
    // remainder on a long delta time (a minute-long song drifted 25 ms).
    double countdown = 0.0;
    int32_t totalTicks = 0;         // sum of the delta times, from the check
};

struct MidiSong
{
    int16_t format = 0;
    int16_t trackCount = 0;
    int16_t division = 0;           // ticks per quarter note
    uint32_t tempo = 500000;        // microseconds per quarter note
    std::vector<MidiTrack> tracks;
};

// One event as both the check and the player read it, so that a track that
// passed the check is always played exactly as it was checked.
struct MidiEvent
{
    enum Kind { kChannel, kMeta, kSysEx };

    Kind kind = kChannel;
    uint8_t status = 0;             // the channel status, or the meta type
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    const uint8_t* payload = nullptr;   // meta and system-exclusive data
    uint32_t payloadLength = 0;
};

enum class MidiEventError
{
    kNone,
    kFirstByte,             // no byte where an event should begin
    kMetaType,
    kMetaVariableLength,
    kMetaVariableData,
    kMetaLength,
    kMetaData,
    kSysExLength,
    kSysExData,
    kIncorrectFirstByte,
    kFirstDataByte,
    kSecondDataByte,
};

extern const uint8_t kMetaEndOfTrack;  // 0x2F
extern const uint8_t kMetaSetTempo;    // 0x51

// A variable-length quantity at cursor, which moves past the bytes read; -1
// when the data ends inside it or it grows past what 32 bits can hold.
int32_t ReadVariableLength(const uint8_t*& cursor, const uint8_t* end);

// Reads the event at cursor (after its delta time) under the running status,
// which a channel status byte replaces. An end-of-track event stops right
// after its type byte: its length and whatever follows are never read. On
// an error the cursor stands after the byte that failed, or at end when the
// data ran out.
MidiEventError ReadMidiEvent(const uint8_t*& cursor, const uint8_t* end, uint8_t& runningStatus,
                             MidiEvent& event);

// Nothing when the track is sound; otherwise "Track i Offset n: ..." naming
// the first problem. Records the track's total ticks.
std::optional<std::string> CheckTrack(MidiSong& song, MidiTrack& track, int trackIndex);

// Nothing on success; otherwise the message, and the song holds no tracks.
std::optional<std::string> LoadMidiFile(const std::string& path, MidiSong& song);
// The same for a song's bytes in memory; LoadMidiFile reads the file and
// hands its bytes here.
std::optional<std::string> ReadMidiBytes(const uint8_t* data, size_t size, MidiSong& song);

void FreeMidiSong(MidiSong& song);
