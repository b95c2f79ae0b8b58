// The game's stock particle effects: each one emits when played, one-shots die out, names
// round-trip, and a seed fixes the particles.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/ParticlePresets.h"
#include "platform/core/World.h"

using namespace engine;
using namespace effects;

TEST(ParticlePresets, EveryPresetEmitsWhenPlayedAndOneShotsDieOut) {
    // Confetti is the loop's upper bound, so it has to stay the last enumerator; a preset placed
    // after it would go untested.
    for (int i = 0; i <= static_cast<int>(ParticlePreset::Confetti); ++i) {
        auto preset = static_cast<ParticlePreset>(i);
        SCOPED_TRACE(ParticlePresets::Name(preset));
        World world;
        ParticleSystem* ps = AddParticleEffect(world, nullptr, preset, true);
        ParticlePreset back;
        ASSERT_TRUE(ParticlePresets::FromName(ParticlePresets::Name(preset), back));
        EXPECT_EQ(back, preset);
        // Keeps the peak of the first half second, since a short burst may be gone by its last
        // frame.
        int most = 0;
        for (int f = 0; f < 30; ++f) {
            world.Frame(1 / 60.f);
            most = std::max(most, ps->particleCount());
        }
        EXPECT_GT(most, 0);
        EXPECT_LE(most, ps->maxParticles);
        for (int f = 0; f < 300; ++f) world.Frame(1 / 60.f);
        // After five more seconds this checks both directions: one-shots must be empty and looping
        // effects must still have particles.
        EXPECT_EQ(ps->particleCount() == 0, !ps->looping);
    }
}

TEST(ParticlePresets, SameSeedGivesTheSameParticles) {
    // Each run builds its own world, and the seed is set before Play so that it governs the whole
    // burst. Equal particles in equal order give bit-identical sums, so the exact comparison
    // holds.
    auto run = [] {
        World world;
        ParticleSystem* ps = AddParticleEffect(world, nullptr, ParticlePreset::ReviveBurst);
        ps->randomSeed = 99;
        ps->Play(true);
        for (int f = 0; f < 20; ++f) world.Frame(1 / 60.f);
        vec3 sum(0.0f);
        for (const Particle& p : ps->particles()) sum += p.position;
        return sum;
    };
    vec3 a = run(), b = run();
    EXPECT_EQ(a, b);
}
