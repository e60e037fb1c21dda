#include "audio/MidiSequencer.h"

#include "base/Guard.h"
#include "base/Log.h"

#include <algorithm>

namespace {

const uint32_t kDefaultTempo = 500000;
const int kChannelCount = 16;
const uint8_t kProgramChange = 0xC0;
const DWORD kSettleMilliseconds = 10;

}  // namespace

int ChooseOutputDevice(const CMidiOutPort& port)
{
    const int count = port.DeviceCount();
    for (int id = 0; id < count; ++id) {
        std::string name;
        if (port.DeviceName(id, name) && name.find("401") == std::string::npos)
            return id;
    }
    return -1;
}

MidiSequencer::MidiSequencer(CMidiOutPort& port, CTickTimer& timer) : m_port(port), m_timer(timer)
{
}

MidiSequencer::~MidiSequencer()
{
    CloseOutputDevice();
}

void MidiSequencer::OpenOutputDevice(HWND /*window*/)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_port.IsOpen())
            return;
        m_deviceId = ChooseOutputDevice(m_port);
        if (!m_port.Open(m_deviceId))
            return;
        m_port.Reset();
    }
    // The pauses between the program changes are made without the mutex, so
    // that a tick or a question from another thread never waits on them.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (channel > 0)
            ::Sleep(kSettleMilliseconds);
        std::lock_guard<std::mutex> lock(m_lock);
        m_port.SendShortMessage(kProgramChange + channel);
    }
    ::Sleep(kSettleMilliseconds);
}

void MidiSequencer::PlaySong(const char* path)
{
    if (LoadSong(path))
        StartTimer();
}

bool MidiSequencer::LoadSong(const char* path)
{
    std::string source;
    if (path != nullptr) {
        source = path;
    } else {
        std::lock_guard<std::mutex> lock(m_lock);
        source = m_songPath;
    }
    MidiSong song;
    if (std::optional<std::string> problem = LoadMidiFile(source, song)) {
        WriteLog("LoadMidiFile reports: %s\n", problem->c_str());
        return false;
    }

    StopTimer();
    std::lock_guard<std::mutex> lock(m_lock);
    if (path != nullptr)
        m_songPath = source;
    FreeMidiSong(m_song);
    m_song = std::move(song);
    RewindSong();
    m_songOver = false;
    return true;
}

void MidiSequencer::StartTimer()
{
    UINT period = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_timerPeriod = m_timer.MinimumPeriod();
        period = m_timerPeriod;
        m_timerRunning = true;
    }
    // Outside the mutex: starting may first wait for a tick of a timer still
    // set, and that tick needs the mutex to finish.
    m_timer.Start(period, &MidiSequencer::OnTimerTick, this);
}

void MidiSequencer::StopTimer()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_timerRunning)
            return;
        m_timerRunning = false;
    }
    // Outside the mutex: a tick waiting for it must be able to finish.
    m_timer.Stop();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_port.Reset();
    }
    ::Sleep(kSettleMilliseconds);
}

void MidiSequencer::CloseOutputDevice()
{
    // The timer stops even when no device could be opened: a song plays,
    // unheard, without one, and must not tick on after closing.
    StopTimer();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_port.IsOpen())
        m_port.Close();
    FreeMidiSong(m_song);
}

int MidiSequencer::GetDeviceId() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_deviceId;
}

bool MidiSequencer::IsTimerRunning() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_timerRunning;
}

bool MidiSequencer::IsDeviceOpen() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_port.IsOpen();
}

bool MidiSequencer::HasSong() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_song.tracks.empty();
}

bool MidiSequencer::OnTimerTick(void* context) noexcept
{
    return GuardedCall("MidiSequencer::OnTimerTick", true, [context] { return static_cast<MidiSequencer*>(context)->Tick(); });
}

bool MidiSequencer::Tick()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_timerRunning)
        return true;
    if (m_songOver) {
        // The timer ends itself once this returns: the music has stopped,
        // and nothing keeps the resolution raised for it.
        m_timerRunning = false;
        return false;
    }

    int running = 0;
    for (MidiTrack& track : m_song.tracks) {
        if (track.finished)
            continue;
        ++running;
        if (!track.started) {
            track.started = 1;
            if (!AddDeltaTime(track)) {
                --running;
                continue;
            }
        } else {
            // Worked out for every track: a tempo change in an earlier
            // track of this tick already counts.
            track.countdown -= TicksPerPeriod();
        }
        // The countdown keeps its remainder, so timing errors do not add up.
        while (track.countdown <= 0.0) {
            if (PlayNextEvent(track) || !AddDeltaTime(track)) {
                --running;
                break;
            }
        }
    }
    if (running == 0 && !RestartSong()) {
        m_timerRunning = false;
        return false;
    }
    return true;
}

bool MidiSequencer::LastsNoTime() const
{
    return std::all_of(m_song.tracks.begin(), m_song.tracks.end(),
                       [](const MidiTrack& track) { return track.totalTicks == 0; });
}

bool MidiSequencer::AddDeltaTime(MidiTrack& track)
{
    const uint8_t* const begin = track.data.data();
    const uint8_t* cursor = begin + track.readPosition;
    const int32_t delta = ReadVariableLength(cursor, begin + track.data.size());
    track.readPosition = static_cast<uint32_t>(cursor - begin);
    if (delta < 0) {
        // Only a track that was never checked can end here.
        track.finished = 1;
        return false;
    }
    track.countdown += delta;
    return true;
}

bool MidiSequencer::PlayNextEvent(MidiTrack& track)
{
    const uint8_t* const begin = track.data.data();
    const uint8_t* cursor = begin + track.readPosition;
    MidiEvent event;
    const MidiEventError error = ReadMidiEvent(cursor, begin + track.data.size(), track.runningStatus, event);
    track.readPosition = static_cast<uint32_t>(cursor - begin);
    if (error != MidiEventError::kNone) {
        track.finished = 1;
        return true;
    }

    switch (event.kind) {
    case MidiEvent::kMeta:
        if (event.status == kMetaEndOfTrack) {
            track.finished = 1;
        } else if (event.status == kMetaSetTempo && event.payloadLength >= 3) {
            const uint32_t tempo = (static_cast<uint32_t>(event.payload[0]) << 16) |
                                   (static_cast<uint32_t>(event.payload[1]) << 8) | event.payload[2];
            // A tempo of 0 would make every tick infinitely long.
            if (tempo != 0) {
                // The countdown's overshoot is the part of this period after
                // the change, counted at the old tempo: in this track it
                // passes at the new one.
                if (track.countdown < 0.0)
                    track.countdown = track.countdown * m_song.tempo / tempo;
                m_song.tempo = tempo;
            }
        }
        break;
    case MidiEvent::kSysEx:
        break;
    case MidiEvent::kChannel:
        // Data bytes before any status byte have no message to belong to.
        if (event.status >= 0x80)
            m_port.SendShortMessage(event.status | (static_cast<DWORD>(event.data1) << 8) |
                                    (static_cast<DWORD>(event.data2) << 16));
        break;
    }
    return track.finished != 0;
}

double MidiSequencer::TicksPerPeriod() const
{
    return 1000.0 * m_timerPeriod * m_song.division / m_song.tempo;
}

void MidiSequencer::RewindSong()
{
    m_song.tempo = kDefaultTempo;
    for (MidiTrack& track : m_song.tracks) {
        track.readPosition = 0;
        track.started = 0;
        track.finished = 0;
        track.countdown = 0.0;
    }
}

bool MidiSequencer::RestartSong()
{
    // A song with nothing after tick 0 would be read again, and the port
    // reset, in every tick: it is played once, and the music stops.
    if (LastsNoTime()) {
        WriteLog("MidiSequencer::Tick: The song lasts no time.");
        m_port.Reset();
        m_songOver = true;
        return false;
    }
    MidiSong song;
    if (std::optional<std::string> problem = LoadMidiFile(m_songPath, song)) {
        WriteLog("LoadMidiFile reports: %s\n", problem->c_str());
        m_songOver = true;
        return false;
    }
    // What a stop does at the end of a song: notes still sounding end here.
    m_port.Reset();
    FreeMidiSong(m_song);
    m_song = std::move(song);
    RewindSong();
    return true;
}
