/*
 * Wraps one system MIDI output handle: Open fills it, Close clears it, and while it is null Reset,
 * SendShortMessage and Close do nothing.
 */
#include "audio/MidiOutDevice.h"

CMidiOutDevice::~CMidiOutDevice()
{
    CMidiOutDevice::Close();
}

int CMidiOutDevice::DeviceCount() const
{
    return static_cast<int>(::midiOutGetNumDevs());
}

bool CMidiOutDevice::DeviceName(int deviceId, std::string& name) const
{
    MIDIOUTCAPSA caps = {};
    if (::midiOutGetDevCapsA(static_cast<UINT_PTR>(deviceId), &caps, sizeof caps) != MMSYSERR_NOERROR)
        return false;
    name = caps.szPname;
    return true;
}

bool CMidiOutDevice::Open(int deviceId)
{
    // A second Open keeps the device already held and reports success even for another deviceId;
    // switching devices takes a Close first.
    if (m_handle != nullptr)
        return true;
    // -1 converts to MIDI_MAPPER.
    HMIDIOUT handle = nullptr;
    if (::midiOutOpen(&handle, static_cast<UINT>(deviceId), 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        return false;
    // Stored only after success, so a failed open leaves IsOpen false.
    m_handle = handle;
    return true;
}

void CMidiOutDevice::Reset()
{
    if (m_handle != nullptr)
        ::midiOutReset(m_handle);
}

void CMidiOutDevice::SendShortMessage(DWORD message)
{
    if (m_handle != nullptr)
        ::midiOutShortMsg(m_handle, message);
}

void CMidiOutDevice::Close()
{
    if (m_handle == nullptr)
        return;
    ::midiOutClose(m_handle);
    m_handle = nullptr;
}
