// The floor of the album's memory for tools/bench-start-up: a window that
// does to the system what the album does and nothing of its own. It opens
// one borderless 1024 x 768 window, takes DirectDraw in full screen and sets
// 1024 x 768 in 32 bits, plays a short sound (made here, in memory) and
// opens the MIDI port, fills the window with the trivial window's colour
// once all that is done and waits for its messages until it is closed.

#include "bench/BenchWindow.h"

#include <windows.h>
#include <ddraw.h>
#include <mmsystem.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The start-up benchmark looks for this colour on the screen, as for the
// trivial window.
const COLORREF kFill = RGB(12, 200, 34);
bool g_ready = false;

// A tenth of a second of a quiet tone: 22,050 samples a second, 16 bits,
// one channel, as the album's sounds are kept.
std::vector<BYTE> ToneWave()
{
    const uint32_t samples = 2205;
    const uint32_t dataBytes = samples * 2;
    std::vector<BYTE> wave(44 + dataBytes);
    auto put32 = [&wave](size_t at, uint32_t value) { std::memcpy(&wave[at], &value, 4); };
    auto put16 = [&wave](size_t at, uint16_t value) { std::memcpy(&wave[at], &value, 2); };
    std::memcpy(&wave[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&wave[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, WAVE_FORMAT_PCM);
    put16(22, 1);
    put32(24, 22050);
    put32(28, 22050 * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wave[36], "data", 4);
    put32(40, dataBytes);
    for (uint32_t i = 0; i < samples; ++i)
        put16(44 + 2 * i, static_cast<uint16_t>((i / 25) % 2 == 0 ? 2000 : -2000));
    return wave;
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        PaintWithColour(window, g_ready ? kFill : RGB(0, 0, 0));
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    const HWND window = CreateBenchWindow(instance, FloorProc, "FloorWindow", "Floor Window");
    if (window == nullptr)
        return 1;
    ::ShowWindow(window, show);

    IDirectDraw* directDraw = nullptr;
    if (SUCCEEDED(::DirectDrawCreate(nullptr, &directDraw, nullptr))) {
        directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        directDraw->SetDisplayMode(1024, 768, 32);
    }
    const std::vector<BYTE> wave = ToneWave();
    ::PlaySoundA(reinterpret_cast<LPCSTR>(wave.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    // Fails where the system has no MIDI device, as under Wine here; the
    // album asks all the same.
    HMIDIOUT midi = nullptr;
    if (::midiOutOpen(&midi, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
        midi = nullptr;

    g_ready = true;
    ::InvalidateRect(window, nullptr, FALSE);
    ::UpdateWindow(window);
    const int code = RunBenchMessages();
    ::PlaySoundA(nullptr, nullptr, 0);
    if (midi != nullptr)
        ::midiOutClose(midi);
    if (directDraw != nullptr) {
        directDraw->RestoreDisplayMode();
        directDraw->Release();
    }
    return code;
}
