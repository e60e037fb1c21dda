#include "audio/MidiFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <exception>
#include <new>

const uint8_t kMetaEndOfTrack = 0x2F;
const uint8_t kMetaSetTempo = 0x51;

namespace {

const char kCannotOpen[] = "File cannot be loaded for reading.";
const char kHeaderRead[] = "Error encountered when reading the MIDI file header.";
const char kHeaderChunk[] = "Error encountered when reading the MIDI header chunk.";
const char kTimeCode[] = "The SMPTE time codes used in this file are not supported by this program.";
const char kInconsistent[] = "Error due to inconsistent information in MIDI header chunk.";
const char kFormatNotSupported[] = "The format of this MIDI file is not supported by this program.";
const char kNoMemory[] = "Error encountered when allocating memory for this file.";
const char kTrackChunk[] = "Error encountered when reading track chunk.";

// Tested before each further byte is shifted in. The largest value that passes, 0x7FFFFF, becomes
// at most 0x3FFFFFFF after seven more bits, so the int32_t never overflows.
const int32_t kVariableLengthLimit = 0x7FFFFF;
// Microseconds per quarter note, which is 120 quarter notes per minute.
const uint32_t kDefaultTempo = 500000;

// The meta types (sequence number, texts, sequencer-specific) whose length
// faults are named as variable-length ones.
bool IsNamedAsVariableLength(uint8_t type)
{
    return type <= 6 || type == 127;
}

// Masks off the channel, so 0xC5 counts as 0xC0. Program change and channel pressure have one data
// byte, the other channel messages two.
bool HasOneDataByte(uint8_t status)
{
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0;
}

// Consumes length bytes as an event's payload, or fails at the end of the
// data.
bool TakePayload(const uint8_t*& cursor, const uint8_t* end, uint32_t length, MidiEvent& event)
{
    // Compares with the bytes left instead of advancing first, so no pointer past the end is ever
    // formed. A length of 5 with 3 bytes left moves the cursor to end and fails.
    if (length > static_cast<uint32_t>(end - cursor)) {
        cursor = end;
        return false;
    }
    event.payload = cursor;
    event.payloadLength = length;
    cursor += length;
    return true;
}

// The byte at cursor if it exists and is a data byte; the cursor passes it
// either way unless the data has ended.
bool TakeDataByte(const uint8_t*& cursor, const uint8_t* end, uint8_t& value)
{
    if (cursor == end)
        return false;
    value = *cursor++;
    return value < 0x80;
}

// The phrase of each track problem, with the separator before it: the
// system-exclusive data phrase has always had a blank where the others have
// a colon.
struct TrackProblem
{
    MidiEventError error;
    // Read through the iterator PhraseOf finds, which cppcheck does not follow.
    // cppcheck-suppress unusedStructMember
    const char* text;
};

// Each error except kNone has a row here. A new error needs one too, or PhraseOf reports it as a
// first byte problem.
const TrackProblem kTrackProblems[] = {
    {MidiEventError::kFirstByte, ": First byte problem."},
    {MidiEventError::kMetaType, ": Second byte problem on meta-event."},
    {MidiEventError::kMetaVariableLength, ": Variable-length problem on meta-event."},
    {MidiEventError::kMetaVariableData, ": Variable-length data on meta-event."},
    {MidiEventError::kMetaLength, ": Length problem on meta-event."},
    {MidiEventError::kMetaData, ": Data problem on meta-event."},
    {MidiEventError::kSysExLength, ": Variable-length problem on SysEx message."},
    {MidiEventError::kSysExData, " Variable-Length data on SysEx message."},
    {MidiEventError::kIncorrectFirstByte, ": Incorrect first byte."},
    {MidiEventError::kFirstDataByte, ": Message first data byte problem."},
    {MidiEventError::kSecondDataByte, ": Message second data byte problem."},
};

const char kDeltaTimeProblem[] = ": Delta-time problem.";
const char kTotalTicksProblem[] = ": Total ticks can't fit in integer.";

// The offset counts from the start of the track's data, not of the file, and the track index
// starts at 0.
std::string TrackMessage(int trackIndex, long offset, const char* phrase)
{
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "Track %i Offset %li", trackIndex, offset);
    return std::string(prefix) + phrase;
}

const char* PhraseOf(MidiEventError error)
{
    const auto found = std::find_if(std::begin(kTrackProblems), std::end(kTrackProblems),
                                    [error](const TrackProblem& problem) { return problem.error == error; });
    return found != std::end(kTrackProblems) ? found->text : ": First byte problem.";
}

// The song's bytes as the reader walks them.
class CByteCursor
{
public:
    CByteCursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // True only when all count bytes were there; a short read takes none.
    bool Read(void* buffer, uint32_t count)
    {
        if (count > Remaining())
            return false;
        if (count > 0)
            std::memcpy(buffer, m_data + m_position, count);
        m_position += count;
        return true;
    }

    // As a file pointer may stand past the end (where the next read fails),
    // a skip past the end stops at the end.
    void Skip(size_t count) { m_position += count < Remaining() ? count : Remaining(); }

    // The bytes between the position and the end.
    uint64_t Remaining() const { return m_size - m_position; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// The casts come before the shifts because a byte promotes to a signed int, and a top byte of 0x80
// or more would be shifted into its sign bit.
uint32_t BigEndian32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

// The bytes 01 E0 give 480. A set top bit gives a negative number, which ReadSong relies on to
// recognise a time-code division.
int16_t BigEndian16(const uint8_t* bytes)
{
    return static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
}

std::optional<std::string> ReadTracks(CByteCursor& file, MidiSong& song)
{
    song.tracks.resize(static_cast<size_t>(song.trackCount));
    for (int index = 0; index < song.trackCount; ++index) {
        uint8_t header[8];
        if (!file.Read(header, sizeof header) || std::memcmp(header, "MTrk", 4) != 0)
            return std::string(kTrackChunk);
        MidiTrack& track = song.tracks[static_cast<size_t>(index)];
        track.length = BigEndian32(header + 4);
        // A length the file cannot hold is refused before anything is
        // allocated for it: the read would come up short anyway.
        if (track.length > file.Remaining())
            return std::string(kTrackChunk);
        track.data.resize(track.length);
        if (track.length > 0 && !file.Read(track.data.data(), track.length))
            return std::string(kTrackChunk);
        std::optional<std::string> problem = CheckTrack(song, track, index);
        if (problem)
            return "Error encountered in file: " + *problem;
    }
    return std::nullopt;
}

std::optional<std::string> ReadSong(CByteCursor& file, MidiSong& song)
{
    uint8_t header[14];
    if (!file.Read(header, sizeof header))
        return std::string(kHeaderRead);
    // One RIFF wrapper is 20 bytes; the header chunk stands behind it. Only
    // one is skipped.
    if (std::memcmp(header, "RIFF", 4) == 0) {
        file.Skip(6);
        if (!file.Read(header, sizeof header))
            return std::string(kHeaderRead);
    }
    if (std::memcmp(header, "MThd", 4) != 0 || BigEndian32(header + 4) != 6)
        return std::string(kHeaderChunk);

    song.format = BigEndian16(header + 8);
    song.trackCount = BigEndian16(header + 10);
    song.division = BigEndian16(header + 12);
    if (song.division < 0)
        return std::string(kTimeCode);
    song.tempo = kDefaultTempo;

    // A song without tracks would restart in every tick, and one without
    // ticks per quarter note would never move on: both are as inconsistent
    // as a format-0 file with two tracks.
    if (song.format < 0 || song.format > 2 || (song.format == 0 && song.trackCount != 1) || song.trackCount < 1 ||
        song.division == 0)
        return std::string(kInconsistent);
    if (song.format == 2)
        return std::string(kFormatNotSupported);

    return ReadTracks(file, song);
}

}  // namespace

// Each byte adds seven bits, and a clear top bit marks the last one. The bytes 81 48 give 1, then
// 1 x 128 + 72 = 200.
int32_t ReadVariableLength(const uint8_t*& cursor, const uint8_t* end)
{
    int32_t value = 0;
    for (;;) {
        if (cursor == end || value > kVariableLengthLimit)
            return -1;
        const uint8_t byte = *cursor++;
        value = (value << 7) | (byte & 0x7F);
        if (byte < 0x80)
            return value;
    }
}

MidiEventError ReadMidiEvent(const uint8_t*& cursor, const uint8_t* end, uint8_t& runningStatus, MidiEvent& event)
{
    event = MidiEvent();
    if (cursor == end)
        return MidiEventError::kFirstByte;
    const uint8_t first = *cursor++;

    if (first == 0xFF) {
        event.kind = MidiEvent::kMeta;
        if (cursor == end)
            return MidiEventError::kMetaType;
        event.status = *cursor++;
        if (event.status == kMetaEndOfTrack)
            return MidiEventError::kNone;
        // Every meta length is a variable-length number, as in the standard
        // file form; below 128 it is the single byte it always was.
        const bool textLike = IsNamedAsVariableLength(event.status);
        const int32_t length = ReadVariableLength(cursor, end);
        if (length < 0)
            return textLike ? MidiEventError::kMetaVariableLength : MidiEventError::kMetaLength;
        if (!TakePayload(cursor, end, static_cast<uint32_t>(length), event))
            return textLike ? MidiEventError::kMetaVariableData : MidiEventError::kMetaData;
        return MidiEventError::kNone;
    }

    if (first == 0xF0 || first == 0xF7) {
        event.kind = MidiEvent::kSysEx;
        event.status = first;
        const int32_t length = ReadVariableLength(cursor, end);
        if (length < 0)
            return MidiEventError::kSysExLength;
        return TakePayload(cursor, end, static_cast<uint32_t>(length), event) ? MidiEventError::kNone
                                                                            : MidiEventError::kSysExData;
    }

    if (first > 0xEF)
        return MidiEventError::kIncorrectFirstByte;

    event.kind = MidiEvent::kChannel;
    if (first >= 0x80) {
        runningStatus = first;
        if (!TakeDataByte(cursor, end, event.data1))
            return MidiEventError::kFirstDataByte;
    } else {
        event.data1 = first;
    }
    event.status = runningStatus;
    if (!HasOneDataByte(runningStatus) && !TakeDataByte(cursor, end, event.data2))
        return MidiEventError::kSecondDataByte;
    return MidiEventError::kNone;
}

// Alternates delta times and events until the end-of-track event, the only successful way out. A
// track whose data runs out earlier fails at whichever read comes up short.
std::optional<std::string> CheckTrack(MidiSong& /*song*/, MidiTrack& track, int trackIndex)
{
    const uint8_t* const begin = track.data.data();
    const uint8_t* const end = begin + track.data.size();
    const uint8_t* cursor = begin;
    // Kept local, so the check leaves the track's own running status and read position untouched
    // for playing.
    uint8_t runningStatus = 0;
    int64_t totalTicks = 0;
    for (;;) {
        const int32_t delta = ReadVariableLength(cursor, end);
        if (delta < 0)
            return TrackMessage(trackIndex, static_cast<long>(cursor - begin), kDeltaTimeProblem);
        // Summed in 64 bits: a total near the int32_t limit plus one large delta would overflow
        // before the comparison could catch it.
        totalTicks += delta;
        if (totalTicks > std::numeric_limits<int32_t>::max())
            return TrackMessage(trackIndex, static_cast<long>(cursor - begin), kTotalTicksProblem);
        track.totalTicks = static_cast<int32_t>(totalTicks);

        MidiEvent event;
        const MidiEventError error = ReadMidiEvent(cursor, end, runningStatus, event);
        if (error != MidiEventError::kNone)
            return TrackMessage(trackIndex, static_cast<long>(cursor - begin), PhraseOf(error));
        if (event.kind == MidiEvent::kMeta && event.status == kMetaEndOfTrack)
            return std::nullopt;
    }
}

std::optional<std::string> ReadMidiBytes(const uint8_t* data, size_t size, MidiSong& song)
{
    FreeMidiSong(song);
    std::optional<std::string> problem;
    try {
        CByteCursor file(data, size);
        problem = ReadSong(file, song);
    } catch (const std::exception&) {
        // bad_alloc, and length_error for a track longer than a vector can
        // be on this machine: either way the song cannot be held.
        problem = std::string(kNoMemory);
    }
    if (problem)
        FreeMidiSong(song);
    return problem;
}

std::optional<std::string> LoadMidiFile(const std::string& path, MidiSong& song)
{
    FreeMidiSong(song);
    // The whole file at once: a song is a few kilobytes, and every track is
    // held in memory while it plays anyway.
    std::vector<uint8_t> bytes;
    try {
        std::ifstream file(path, std::ios::in | std::ios::binary);
        if (!file.is_open())
            return std::string(kCannotOpen);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad())
            return std::string(kHeaderRead);
    } catch (const std::exception&) {
        return std::string(kNoMemory);
    }
    return ReadMidiBytes(bytes.data(), bytes.size(), song);
}

void FreeMidiSong(MidiSong& song)
{
    // swap, not clear: the buffers are given back, not only emptied.
    std::vector<MidiTrack>().swap(song.tracks);
    // Format, division and tempo keep their values; an empty track list is what marks the song as
    // unloaded.
    song.trackCount = 0;
}
