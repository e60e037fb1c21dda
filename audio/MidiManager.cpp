#include "audio/MidiManager.h"

#include "audio/MidiOutDevice.h"
#include "audio/MultimediaTimer.h"
#include "base/Log.h"

const char* const kMidiSongNames[1] = {"Plakora2.mid"};

namespace {

// Defined before the manager in this file, so they are built before it and
// destroyed after it has closed the device and stopped the timer.
CMidiOutDevice g_midiOutDevice;
CMultimediaTimer g_musicTimer;

}  // namespace

MIDI_MANAGER MidiManager(g_midiOutDevice, g_musicTimer);

MIDI_MANAGER::MIDI_MANAGER(CMidiOutPort& port, CTickTimer& timer) : m_sequencer(port, timer)
{
}

void MIDI_MANAGER::InitializedMIDI(const char* const* songNames, HWND mainWindow)
{
    m_songNames = songNames;
    char folder[MAX_PATH] = {};
    ::GetCurrentDirectoryA(MAX_PATH, folder);
    for (int song = 0; song < kSongCount; ++song) {
        m_songs[song].fileName = songNames[song];
        m_songs[song].fullPath = std::string(folder) + "\\" + songNames[song];
    }
    m_sequencer.OpenOutputDevice(mainWindow);
    PlayMIDI();
}

void MIDI_MANAGER::PlayMIDI()
{
    WriteLog("PlayMIDI BattleMode %i", BattleMode);
    if (!m_active)
        return;
    // Without a device nothing would be heard, and the 1 ms timer would only
    // keep the machine busy: the song is read and checked all the same, and
    // plays from the activation that opens a device.
    if (m_sequencer.IsDeviceOpen())
        m_sequencer.PlaySong(m_songs[BattleMode].fullPath.c_str());
    else
        m_sequencer.LoadSong(m_songs[BattleMode].fullPath.c_str());
}

void MIDI_MANAGER::ActivateApp(int activated, HWND mainWindow)
{
    WriteLog("WM_ACTIVATEAPP %i", m_active);
    m_active = activated;
    if (activated) {
        WriteLog("MIDI_MANAGER::ActivateApp %i", activated);
        if (m_initialized == 1 && m_songNames != nullptr)
            InitializedMIDI(m_songNames, mainWindow);
    } else {
        CloseMIDI();
    }
}

void MIDI_MANAGER::CloseMIDI()
{
    m_sequencer.CloseOutputDevice();
}
