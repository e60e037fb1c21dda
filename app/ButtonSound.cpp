/*
 * Plays a button's sound by casting its furniture sound straight to the effect of the same number,
 * which the compile-time checks keep in step.
 */
#include "app/ButtonSound.h"

#include "audio/SoundEffect.h"

// The table names the sounds in the order of the program's effects.
static_assert(static_cast<int>(FurnitureSound::kClear) == static_cast<int>(SoundEffect::Clear), "sound order");
static_assert(static_cast<int>(FurnitureSound::kFlip) == static_cast<int>(SoundEffect::Flip), "sound order");
static_assert(static_cast<int>(FurnitureSound::kPeel) == static_cast<int>(SoundEffect::Peel), "sound order");
static_assert(static_cast<int>(FurnitureSound::kRemove) == static_cast<int>(SoundEffect::Remove), "sound order");
static_assert(static_cast<int>(FurnitureSound::kStick) == static_cast<int>(SoundEffect::Stick), "sound order");
static_assert(static_cast<int>(FurnitureSound::kSelect) == static_cast<int>(SoundEffect::Select), "sound order");

// A sound added to one enumeration needs its equal in the other and a check above, or the cast may
// pick a different effect.
void PlayButtonSound(HWND window, FurnitureSound sound)
{
    // No check pairs kNone with an effect, so it must not reach the cast.
    if (sound != FurnitureSound::kNone)
        PlaySoundEffect(window, static_cast<SoundEffect>(sound));
}
