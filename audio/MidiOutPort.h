#pragma once

#include <windows.h>

#include <string>

// Where the sequencer's MIDI messages go. The program's port is the
// system's MIDI output device (CMidiOutDevice); the tests put a port in its
// place that records every message, since there may be no device at all.
//
// The sequencer calls a port from the main thread and from the music
// timer's thread, never from both at once.
class CMidiOutPort
{
public:
    virtual ~CMidiOutPort() = default;

    // The number of output devices, and a device's product name; false when
    // its capabilities cannot be read.
    virtual int DeviceCount() const = 0;
    virtual bool DeviceName(int deviceId, std::string& name) const = 0;

    // deviceId -1 is the system's MIDI mapper. False when the device cannot
    // be opened; the port then stays closed.
    virtual bool Open(int deviceId) = 0;
    virtual bool IsOpen() const = 0;
    // Silences every sounding note.
    virtual void Reset() = 0;
    // status + first data byte x 256 + second data byte x 65536; lost when
    // the port is closed.
    virtual void SendShortMessage(DWORD message) = 0;
    virtual void Close() = 0;
};
