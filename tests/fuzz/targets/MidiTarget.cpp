// A song's bytes as the music reads them at start; a song that passes is
// walked event by event to its end, as the player walks it.
#include "audio/MidiFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MidiSong song;
    if (ReadMidiBytes(data, size, song))
        return 0;
    for (MidiTrack& track : song.tracks) {
        const uint8_t* cursor = track.data.data();
        const uint8_t* end = cursor + track.data.size();
        uint8_t runningStatus = 0;
        for (;;) {
            // The check let this track through: every event must read.
            if (ReadVariableLength(cursor, end) < 0)
                __builtin_trap();
            MidiEvent event;
            if (ReadMidiEvent(cursor, end, runningStatus, event) != MidiEventError::kNone)
                __builtin_trap();
            if (event.kind == MidiEvent::kMeta && event.status == kMetaEndOfTrack)
                break;
            if (event.payload != nullptr && (event.payload < track.data.data() || event.payload + event.payloadLength > end))
                __builtin_trap();
        }
    }
    FreeMidiSong(song);
    return 0;
}
