#pragma once

// What the music tests build and listen with: Standard MIDI Files put
// together byte by byte, a port that records every message with the time
// and the tick it was sent in, and a timer the test fires by hand.

#include "audio/MidiOutPort.h"
#include "audio/TickTimer.h"
#include "common/TempFolder.h"
#include "base/Log.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace midi {

using Bytes = std::vector<unsigned char>;

inline void Append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

inline void AppendBig32(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
}

inline void AppendBig16(Bytes& bytes, uint16_t value)
{
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
}

// The shortest variable-length form of a value.
inline Bytes Vlq(uint32_t value)
{
    Bytes groups{static_cast<unsigned char>(value & 0x7F)};
    for (value >>= 7; value != 0; value >>= 7)
        groups.insert(groups.begin(), static_cast<unsigned char>((value & 0x7F) | 0x80));
    return groups;
}

// One event: its delta time, then its bytes as written.
inline Bytes Event(uint32_t delta, std::initializer_list<unsigned char> body)
{
    Bytes bytes = Vlq(delta);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

inline Bytes EndOfTrack(uint32_t delta = 0)
{
    return Event(delta, {0xFF, 0x2F, 0x00});
}

inline Bytes SetTempo(uint32_t delta, uint32_t tempo)
{
    return Event(delta, {0xFF, 0x51, 0x03, static_cast<unsigned char>(tempo >> 16),
                         static_cast<unsigned char>((tempo >> 8) & 0xFF), static_cast<unsigned char>(tempo & 0xFF)});
}

inline Bytes Events(std::initializer_list<Bytes> events)
{
    Bytes bytes;
    for (const Bytes& event : events)
        Append(bytes, event);
    return bytes;
}

inline Bytes HeaderChunk(uint16_t format, uint16_t trackCount, uint16_t division)
{
    Bytes bytes{'M', 'T', 'h', 'd'};
    AppendBig32(bytes, 6);
    AppendBig16(bytes, format);
    AppendBig16(bytes, trackCount);
    AppendBig16(bytes, division);
    return bytes;
}

inline Bytes Chunk(const char* type, const Bytes& data)
{
    Bytes bytes(type, type + 4);
    AppendBig32(bytes, static_cast<uint32_t>(data.size()));
    Append(bytes, data);
    return bytes;
}

// A whole file: the header for these tracks, then one track chunk each.
inline Bytes Song(uint16_t format, uint16_t division, std::initializer_list<Bytes> tracks)
{
    Bytes bytes = HeaderChunk(format, static_cast<uint16_t>(tracks.size()), division);
    for (const Bytes& track : tracks)
        Append(bytes, Chunk("MTrk", track));
    return bytes;
}

// The standard RIFF MIDI form around a file.
inline Bytes RiffWrapped(const Bytes& song)
{
    Bytes data{'R', 'M', 'I', 'D'};
    Append(data, Chunk("data", song));
    return Chunk("RIFF", data);
}

inline DWORD ShortMessage(unsigned char status, unsigned char data1, unsigned char data2 = 0)
{
    return status | (static_cast<DWORD>(data1) << 8) | (static_cast<DWORD>(data2) << 16);
}

// Waits, a few milliseconds at a time, until done says so; false when it
// did not within the time.
inline bool WaitFor(const std::function<bool()>& done, DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > milliseconds)
            return false;
        ::Sleep(2);
    }
    return true;
}

// Logging on, into the current folder, for one test.
class LogSwitch
{
public:
    LogSwitch() { g_bLoggingEnabled = true; }
    ~LogSwitch() { g_bLoggingEnabled = false; }
    LogSwitch(const LogSwitch&) = delete;
    LogSwitch& operator=(const LogSwitch&) = delete;
};

// The song given to the tests through the environment, or none.
inline std::optional<std::string> ProgramSongPath()
{
    const char* path = std::getenv("PLAKORA_SONG");
    if (path == nullptr || *path == '\0')
        return std::nullopt;
    return std::string(path);
}

// The channel messages a checked track holds up to its end-of-track, counted
// by a walk of its own; false when the walk falls off the data.
inline bool CountChannelMessages(const std::vector<uint8_t>& data, size_t& count)
{
    size_t at = 0;
    auto byte = [&](uint8_t& value) {
        if (at >= data.size())
            return false;
        value = data[at++];
        return true;
    };
    auto quantity = [&](uint32_t& value) {
        value = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t next = 0;
            if (!byte(next))
                return false;
            value = (value << 7) | (next & 0x7F);
            if (next < 0x80)
                return true;
        }
        return false;
    };
    auto skip = [&](uint32_t length) {
        if (length > data.size() - at)
            return false;
        at += length;
        return true;
    };
    uint8_t status = 0;
    count = 0;
    for (;;) {
        uint32_t delta = 0, length = 0;
        uint8_t first = 0, type = 0, unused = 0;
        if (!quantity(delta) || !byte(first))
            return false;
        if (first == 0xFF) {
            if (!byte(type))
                return false;
            if (type == 0x2F)
                return true;
            if (!quantity(length) || !skip(length))
                return false;
        } else if (first == 0xF0 || first == 0xF7) {
            if (!quantity(length) || !skip(length))
                return false;
        } else {
            if (first >= 0x80) {
                status = first;
                if (!byte(unused))
                    return false;
            }
            const uint8_t kind = status & 0xF0;
            if (kind != 0xC0 && kind != 0xD0 && !byte(unused))
                return false;
            if (status >= 0x80)
                ++count;
        }
    }
}

// A port that keeps every call made to it, with the time in milliseconds,
// the tick number the test has set and whether the port was open.
class CRecordingMidiPort : public CMidiOutPort
{
public:
    enum Kind { kOpen, kReset, kShort, kClose };

    struct Record
    {
        Kind kind;
        DWORD message;
        double milliseconds;
        int tick;
        bool portOpen;
    };

    CRecordingMidiPort() { ::QueryPerformanceCounter(&m_start); }

    // The devices the port offers; none stands for a device whose
    // capabilities cannot be read.
    std::vector<std::optional<std::string>> devices;
    bool openSucceeds = true;
    // Set by the test before it fires a tick by hand.
    std::atomic<int> tick{0};

    int DeviceCount() const override { return static_cast<int>(devices.size()); }

    bool DeviceName(int deviceId, std::string& name) const override
    {
        if (deviceId < 0 || deviceId >= DeviceCount() || !devices[static_cast<size_t>(deviceId)])
            return false;
        name = *devices[static_cast<size_t>(deviceId)];
        return true;
    }

    bool Open(int deviceId) override
    {
        Enter();
        if (openSucceeds) {
            m_open = true;
            m_openedId = deviceId;
            Add(kOpen, static_cast<DWORD>(deviceId));
        }
        Leave();
        return openSucceeds;
    }

    bool IsOpen() const override { return m_open; }

    void Reset() override
    {
        Enter();
        Add(kReset, 0);
        Leave();
    }

    void SendShortMessage(DWORD message) override
    {
        Enter();
        Add(kShort, message);
        Leave();
    }

    void Close() override
    {
        Enter();
        m_open = false;
        Add(kClose, 0);
        Leave();
    }

    std::vector<Record> Records() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }

    std::vector<Record> Calls(Kind kind) const
    {
        std::vector<Record> matching;
        for (const Record& record : Records()) {
            if (record.kind == kind)
                matching.push_back(record);
        }
        return matching;
    }

    size_t Count(Kind kind) const { return m_counts[kind]; }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.clear();
        for (std::atomic<size_t>& count : m_counts)
            count = 0;
    }

    // Whether two threads were ever inside the port at the same time.
    bool SawOverlappingCalls() const { return m_overlapped; }
    int OpenedId() const { return m_openedId; }

    double Now() const
    {
        LARGE_INTEGER now, frequency;
        ::QueryPerformanceCounter(&now);
        ::QueryPerformanceFrequency(&frequency);
        return 1000.0 * static_cast<double>(now.QuadPart - m_start.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

private:
    void Enter()
    {
        if (m_inside.fetch_add(1) != 0)
            m_overlapped = true;
    }

    void Leave() { m_inside.fetch_sub(1); }

    void Add(Kind kind, DWORD message)
    {
        const Record record{kind, message, Now(), tick.load(), m_open.load()};
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(record);
        ++m_counts[kind];
    }

    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
    std::atomic<size_t> m_counts[4] = {};
    std::atomic<bool> m_open{false};
    std::atomic<int> m_inside{0};
    std::atomic<bool> m_overlapped{false};
    int m_openedId = -2;
    LARGE_INTEGER m_start;
};

// A timer that ticks only when the test fires it, on the test's thread.
class CManualTimer : public CTickTimer
{
public:
    explicit CManualTimer(UINT period = 1) : m_period(period) {}

    UINT MinimumPeriod() override { return m_period; }

    void Start(UINT period, TickFunction tick, void* context) override
    {
        m_startedPeriod = period;
        m_tick = tick;
        m_context = context;
        m_running = true;
        ++m_starts;
    }

    void Stop() override { m_running = false; }

    void Fire()
    {
        if (m_running && !m_tick(m_context))
            m_running = false;
    }

    bool IsRunning() const { return m_running; }
    int Starts() const { return m_starts; }
    UINT StartedPeriod() const { return m_startedPeriod; }

private:
    UINT m_period;
    UINT m_startedPeriod = 0;
    TickFunction m_tick = nullptr;
    void* m_context = nullptr;
    bool m_running = false;
    int m_starts = 0;
};

}  // namespace midi
