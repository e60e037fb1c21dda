#include "audio/SoundEffect.h"

#include "audio/SoundEffectPlayer.h"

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
    // Made at the first sound, ended with the program.
    static CSoundEffectPlayer player([](HINSTANCE module, const char* resource) {
        // No SND_NOSTOP: a new sound cuts off the last one, as a quick peel
        // and stick should sound.
        ::PlaySoundA(resource, module, SND_RESOURCE | SND_ASYNC);
    });
    player.Play(reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(window, GWLP_HINSTANCE)), name);
}
