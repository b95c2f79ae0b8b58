#pragma once
// The game's stock effects, tuned for its scale (lanes 5 units apart, a runner about 2.6
// units tall). Each preset configures a system; AddParticleEffect also creates its object.
#include <string>
#include <string_view>

#include "platform/anim/ParticleSystem.h"

namespace engine {
class GameObject;
class Transform;
class World;
}

namespace effects {

enum class ParticlePreset {
    CoinSparkle,      // a quick golden glint where a coin was taken
    SpeedLines,       // streaks rushing past during flights (loops until stopped)
    ReviveBurst,      // a bright bloom around the runner coming back
    HoverboardCrash,  // sparks and a puff when the board takes a hit
    MagnetAura,       // a blue swirl around the runner while the magnet lasts (loops)
    LandingDust,      // a ring of dust on touching down
    BoardSparks,      // sparks off the board's side on a side bump
    Confetti,         // a celebration shower (loops until stopped)
};

namespace ParticlePresets {
void Apply(engine::ParticleSystem& ps, ParticlePreset preset);
const char* Name(ParticlePreset preset);
// The preset of that name ("CoinSparkle" ...); false when unknown.
bool FromName(std::string_view name, ParticlePreset& out);
} // namespace ParticlePresets

// Creates "name" (the preset's name when empty) under `parent` carrying the configured
// system. Looping presets start at once; one-shot presets wait for Play() unless `playNow`.
engine::ParticleSystem* AddParticleEffect(engine::World& world, engine::Transform* parent, ParticlePreset preset,
                                          bool playNow = false, const std::string& name = {});

} // namespace effects
