/*
 * Checks that the seven sound effects map to their resource names and that other values map to
 * none.
 */
#include "audio/SoundEffect.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundEffectTest, EachSoundHasItsResourceNameAndNothingElseHasOne)
{
    const struct {
        SoundEffect effect;
        const char* name;
    } cases[] = {
        {SoundEffect::Clear, "ClearWAVE"}, {SoundEffect::Flip, "FlipWAVE"},     {SoundEffect::Peel, "PeelWAVE"},
        {SoundEffect::Remove, "RemoveWAVE"}, {SoundEffect::Stick, "StickWAVE"}, {SoundEffect::Select, "SelectWAVE"},
        {SoundEffect::Cant, "CantWAVE"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.name, SoundEffectName(c.effect));
    // Neither 7 nor -1 is one of the effects above; the lookup must give null, not read beyond its
    // names.
    EXPECT_EQ(nullptr, SoundEffectName(static_cast<SoundEffect>(7)));
    EXPECT_EQ(nullptr, SoundEffectName(static_cast<SoundEffect>(-1)));
}

}  // namespace
