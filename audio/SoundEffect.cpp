#include "audio/SoundEffect.h"

#include <mmsystem.h>

namespace {

const char* const kSoundNames[] = {"ClearWAVE", "FlipWAVE", "PeelWAVE", "RemoveWAVE", "StickWAVE", "SelectWAVE",
                                   "CantWAVE"};

}  // namespace

const char* SoundEffectName(SoundEffect effect)
{
    const int index = static_cast<int>(effect);
    if (index < 0 || index >= static_cast<int>(sizeof kSoundNames / sizeof kSoundNames[0]))
        return nullptr;
    return kSoundNames[index];
}

void PlaySoundEffect(HWND window, SoundEffect effect)
{
    const char* name = SoundEffectName(effect);
    if (name == nullptr)
        return;
    HINSTANCE module = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(window, GWLP_HINSTANCE));
    // No SND_NOSTOP: a new sound cuts off the last one, as a quick peel and
    // stick should sound.
    ::PlaySoundA(name, module, SND_RESOURCE | SND_ASYNC);
}
