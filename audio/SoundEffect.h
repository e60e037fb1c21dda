#pragma once

#include <windows.h>

// The seven short sounds that mark what the child does, and what cannot be
// done. They are WAVE
// resources of the program and play asynchronously: a new one cuts off one
// still playing, and nothing waits for them.
enum class SoundEffect
{
    Clear = 0,
    Flip = 1,
    Peel = 2,
    Remove = 3,
    Stick = 4,
    Select = 5,
    // A button that cannot do its work here: print with no printer.
    Cant = 6,
};

// The resource name of a sound ("ClearWAVE" ...), or none outside the table.
const char* SoundEffectName(SoundEffect effect);

// Plays the sound from the module that owns the window; the caller never
// waits for the sound device (see CSoundEffectPlayer).
void PlaySoundEffect(HWND window, SoundEffect effect);
