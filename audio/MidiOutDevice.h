#pragma once

#include "audio/MidiOutPort.h"

#include <mmsystem.h>

// The system's MIDI output device behind the sequencer: the port that owns
// the device handle and closes it.
class CMidiOutDevice : public CMidiOutPort
{
public:
    CMidiOutDevice() = default;
    ~CMidiOutDevice() override;
    CMidiOutDevice(const CMidiOutDevice&) = delete;
    CMidiOutDevice& operator=(const CMidiOutDevice&) = delete;

    int DeviceCount() const override;
    bool DeviceName(int deviceId, std::string& name) const override;
    bool Open(int deviceId) override;
    bool IsOpen() const override { return m_handle != nullptr; }
    void Reset() override;
    void SendShortMessage(DWORD message) override;
    void Close() override;

private:
    HMIDIOUT m_handle = nullptr;
};
