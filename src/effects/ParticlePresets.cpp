/*
 * Turns a preset into a configured particle system. AddParticleEffect creates a hidden object, has
 * Apply fill in its ParticleSystem, and then shows it. Apply resets shared settings and lets one
 * case per preset set the rest, with helpers for the material, the fade and the one-shot timing.
 * Presets are either one-shot bursts that wait for a Play call or loops that start by themselves,
 * so the order of configuring and showing matters.
 */
#include "effects/ParticlePresets.h"

#include "platform/anim/ParticleTextures.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace engine;

namespace effects {
namespace {

// The base colour is white, leaving the tint to the particles. Transparency is needed for the
// alpha fades, and unlit keeps the effects equally bright whatever the scene's lights do.
MaterialPtr SpriteMaterial(TexturePtr texture, const char* name) {
    auto m = MakeMaterial(vec4(1.0f), name);
    m->texture = std::move(texture);
    m->transparent = true;
    m->unlit = true;
    m->doubleSided = true;
    return m;
}

// Fade in over the first `in` of life, hold, fade out from `outFrom`.
std::vector<ParticleColorKey> Fade(float in, float outFrom) {
    // RGB stays at 1 in all four keys, so only the alpha moves. The keys must stay in time order,
    // so `in` has to be below `outFrom`. Fade(0.05f, 0.6f) on a particle living 0.5 s reaches full
    // alpha at 0.025 s and starts to fade at 0.3 s.
    return {{0, vec4(1, 1, 1, 0)}, {in, vec4(1.0f)}, {outFrom, vec4(1.0f)}, {1, vec4(1, 1, 1, 0)}};
}

// With no steady rate, all particles come from the bursts that the preset sets itself. playOnAwake
// is off so that showing the object does not fire it; AddParticleEffect's `playNow` or a later
// Play call does.
void OneShot(ParticleSystem& ps, float duration) {
    ps.looping = false;
    ps.duration = duration;
    ps.rateOverTime = 0;
    ps.playOnAwake = false;
}

} // namespace

namespace ParticlePresets {

// These strings are also the default object names and what FromName matches, so renaming one
// changes both. The switch has no default, which lets a compiler warn about a preset left out; the
// "" after it answers values outside the enum.
const char* Name(ParticlePreset preset) {
    switch (preset) {
    case ParticlePreset::CoinSparkle: return "CoinSparkle";
    case ParticlePreset::SpeedLines: return "SpeedLines";
    case ParticlePreset::ReviveBurst: return "ReviveBurst";
    case ParticlePreset::HoverboardCrash: return "HoverboardCrash";
    case ParticlePreset::MagnetAura: return "MagnetAura";
    case ParticlePreset::LandingDust: return "LandingDust";
    case ParticlePreset::BoardSparks: return "BoardSparks";
    case ParticlePreset::Confetti: return "Confetti";
    }
    return "";
}

bool FromName(std::string_view name, ParticlePreset& out) {
    // Relies on the presets being numbered from 0 without gaps and on Confetti being the last. A
    // preset added after it would not be found until this bound is moved. The match is exact, and
    // `out` stays untouched when nothing fits.
    for (int i = 0; i <= static_cast<int>(ParticlePreset::Confetti); ++i)
        if (name == Name(static_cast<ParticlePreset>(i))) {
            out = static_cast<ParticlePreset>(i);
            return true;
        }
    return false;
}

void Apply(ParticleSystem& ps, ParticlePreset preset) {
    // The cases assign only those of these settings they need, so the resets must come first.
    // SpeedLines sets neither bursts nor gravity, for example: applied to a system that was a
    // ReviveBurst, it would otherwise keep that preset's bursts and upward pull.
    ps.bursts.clear();
    ps.startPalette.clear();
    ps.colorOverLifetime.clear();
    ps.sizeOverLifetime = {};
    ps.gravity = vec3(0.0f);
    ps.drag = 0;
    ps.swirl = 0;
    ps.simulationSpace = ParticleSpace::World;
    ps.renderMode = ParticleRenderMode::Billboard;
    switch (preset) {
    case ParticlePreset::CoinSparkle:
        OneShot(ps, 0.4f);
        // A burst is a time and a count: 8 sparkles at once. The limit of 32 leaves room for four
        // such bursts alive together, as when coins are picked up in quick succession.
        ps.bursts = {{0, 8}};
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 0.3f;
        ps.startSpeed = {1.5f, 3.5f};
        ps.startLifetime = {0.35f, 0.6f};
        ps.startSize = {0.35f, 0.65f};
        ps.startRotation = {0, 90};
        ps.angularVelocity = {90, 220};
        ps.startColor = {1.0f, 0.86f, 0.25f, 1};
        ps.startColorAlt = {1, 1, 0.85f, 1};
        ps.gravity = {0, -2, 0};
        ps.drag = 1.5f;
        // Pops to full size, then shrinks to a point: a glint, not a puff.
        ps.sizeOverLifetime = AnimationCurve::Smooth({{0, 0.5f}, {0.15f, 1}, {1, 0}});
        ps.colorOverLifetime = Fade(0.05f, 0.6f);
        ps.material = SpriteMaterial(ParticleTextures::Sparkle(), "CoinSparkle");
        ps.maxParticles = 32;
        break;
    case ParticlePreset::SpeedLines:
        ps.looping = true;
        ps.duration = 1;
        ps.playOnAwake = true;
        // 45 a second living at most 0.45 s means about 20 streaks alive at a time, well within
        // the limit of 60. Raising the rate or the lifetime has to keep that product below
        // maxParticles.
        ps.rateOverTime = 45;
        ps.shape = ParticleShape::Box;
        // A tunnel of streaks around and ahead of the runner, rushing back past the camera.
        ps.shapeBox = {14, 9, 6};
        ps.shapeAxis = {0, 0, -1};
        // At 45 to 65 units a second for 0.3 to 0.45 s, a streak covers between 13.5 and 29.25
        // units, which carries it through the 6-deep box and far beyond.
        ps.startSpeed = {45, 65};
        ps.startLifetime = {0.3f, 0.45f};
        ps.startSize = {0.05f, 0.1f};
        ps.startColor = {1, 1, 1, 0.55f};
        ps.startColorAlt = {0.85f, 0.95f, 1, 0.35f};
        ps.renderMode = ParticleRenderMode::Stretched;
        ps.lengthScale = 1;
        ps.velocityScale = 0.06f;
        // Local space keeps the streaks moving with the object they hang from; in world space a
        // fast runner would leave them behind.
        ps.simulationSpace = ParticleSpace::Local;
        ps.colorOverLifetime = Fade(0.2f, 0.7f);
        ps.material = SpriteMaterial(ParticleTextures::Streak(), "SpeedLines");
        ps.maxParticles = 60;
        break;
    case ParticlePreset::ReviveBurst:
        OneShot(ps, 1.0f);
        // The second burst comes while the first is still alive, since those particles last at
        // least 0.6 s. Together they make 54, so maxParticles must not fall below that.
        ps.bursts = {{0, 36}, {0.15f, 18}};
        ps.shape = ParticleShape::Sphere;
        ps.shapeRadius = 0.6f;
        ps.startSpeed = {4, 8};
        ps.drag = 2.5f;
        ps.startLifetime = {0.6f, 1.1f};
        ps.startSize = {0.4f, 0.85f};
        ps.startColor = {1, 0.95f, 0.6f, 1};
        ps.startColorAlt = {0.6f, 0.9f, 1, 1};
        // Positive gravity pulls upwards here, so the burst drifts up as the drag slows it.
        ps.gravity = {0, 1.5f, 0};
        ps.sizeOverLifetime = AnimationCurve::Smooth({{0, 0.3f}, {0.2f, 1}, {1, 0.2f}});
        ps.colorOverLifetime = Fade(0.05f, 0.5f);
        ps.material = SpriteMaterial(ParticleTextures::SoftDot(), "ReviveBurst");
        ps.maxParticles = 64;
        break;
    case ParticlePreset::HoverboardCrash:
        OneShot(ps, 0.5f);
        ps.bursts = {{0, 26}};
        ps.shape = ParticleShape::Cone;
        ps.shapeAxis = {0, 1, 0};
        ps.shapeAngle = 75;
        ps.shapeRadius = 0.5f;
        ps.startSpeed = {6, 13};
        ps.startLifetime = {0.35f, 0.75f};
        ps.startSize = {0.1f, 0.18f};
        ps.startColor = {1, 0.55f, 0.1f, 1};
        ps.startColorAlt = {1, 0.9f, 0.35f, 1};
        // Strong gravity bends the sparks back down within their life: one thrown straight up at 6
        // turns after 6 / 18 = 0.33 s, before even the shortest lifetime of 0.35 s is over.
        ps.gravity = {0, -18, 0};
        ps.renderMode = ParticleRenderMode::Stretched;
        ps.velocityScale = 0.035f;
        ps.colorOverLifetime = Fade(0.01f, 0.7f);
        ps.material = SpriteMaterial(ParticleTextures::Streak(), "HoverboardCrash");
        ps.maxParticles = 40;
        break;
    case ParticlePreset::MagnetAura:
        ps.looping = true;
        ps.duration = 1;
        ps.playOnAwake = true;
        // At 30 a second and at most 0.9 s of life, about 27 dots are alive at a time, under the
        // limit of 40.
        ps.rateOverTime = 30;
        ps.shape = ParticleShape::Circle;
        ps.shapeAxis = {0, 1, 0};
        ps.shapeRadius = 1.1f;
        ps.startSpeed = {0.1f, 0.3f};
        ps.swirl = 240;
        ps.startLifetime = {0.6f, 0.9f};
        ps.startSize = {0.22f, 0.4f};
        ps.startColor = {0.35f, 0.7f, 1, 0.9f};
        ps.startColorAlt = {0.75f, 0.5f, 1, 0.9f};
        ps.gravity = {0, 1.2f, 0};
        // The ring has to stay around whoever carries it, so it moves in the object's own space.
        ps.simulationSpace = ParticleSpace::Local;
        ps.colorOverLifetime = Fade(0.2f, 0.6f);
        ps.material = SpriteMaterial(ParticleTextures::SoftDot(), "MagnetAura");
        ps.maxParticles = 40;
        break;
    case ParticlePreset::LandingDust:
        OneShot(ps, 0.3f);
        ps.bursts = {{0, 14}};
        ps.shape = ParticleShape::Circle;
        ps.shapeAxis = {0, 1, 0};
        ps.shapeRadius = 0.35f;
        ps.startSpeed = {2, 3.5f};
        ps.drag = 3;
        ps.startLifetime = {0.5f, 0.85f};
        ps.startSize = {0.5f, 0.9f};
        ps.startRotation = {0, 360};
        ps.startColor = {0.85f, 0.8f, 0.7f, 0.75f};
        ps.startColorAlt = {0.75f, 0.7f, 0.62f, 0.6f};
        ps.gravity = {0, 0.6f, 0};
        // Puffs swell as they slow down and thin out.
        ps.sizeOverLifetime = AnimationCurve::Smooth({{0, 0.5f}, {1, 1.7f}});
        // Fading starts early, at 30% of life, so the puffs are already thinning while they still
        // grow.
        ps.colorOverLifetime = Fade(0.05f, 0.3f);
        ps.material = SpriteMaterial(ParticleTextures::SoftDot(), "LandingDust");
        ps.maxParticles = 24;
        break;
    case ParticlePreset::BoardSparks:
        OneShot(ps, 0.3f);
        ps.bursts = {{0, 16}};
        ps.shape = ParticleShape::Cone;
        // Points up and backwards, since negative z is the way the speed lines rush past the
        // camera.
        ps.shapeAxis = {0, 0.6f, -1};
        ps.shapeAngle = 35;
        ps.shapeRadius = 0.15f;
        ps.startSpeed = {5, 10};
        ps.startLifetime = {0.2f, 0.45f};
        ps.startSize = {0.06f, 0.12f};
        ps.startColor = {1, 0.8f, 0.3f, 1};
        ps.startColorAlt = {1, 1, 0.8f, 1};
        ps.gravity = {0, -14, 0};
        ps.renderMode = ParticleRenderMode::Stretched;
        ps.velocityScale = 0.03f;
        ps.colorOverLifetime = Fade(0.01f, 0.6f);
        ps.material = SpriteMaterial(ParticleTextures::Streak(), "BoardSparks");
        ps.maxParticles = 24;
        break;
    case ParticlePreset::Confetti:
        ps.looping = true;
        ps.duration = 1;
        ps.playOnAwake = true;
        // 28 a second for up to 2 s keeps at most about 56 pieces alive, under the limit of 80.
        ps.rateOverTime = 28;
        ps.shape = ParticleShape::Box;
        ps.shapeBox = {3, 0.2f, 3};
        ps.shapeAxis = {0, 1, 0};
        ps.startSpeed = {1, 3};
        ps.startLifetime = {1.4f, 2.0f};
        ps.startSize = {0.12f, 0.2f};
        ps.startRotation = {0, 360};
        // The range spans zero, so some pieces spin one way and some the other.
        ps.angularVelocity = {-360, 360};
        // Five fixed colours take the place of the start colour pair that the other presets set.
        // Apply empties this list first, so they do not carry over to another preset.
        ps.startPalette = {{1, 0.35f, 0.45f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.8f, 1, 1}, {0.45f, 0.9f, 0.4f, 1}, {0.8f, 0.5f, 1, 1}};
        ps.gravity = {0, -3, 0};
        ps.drag = 1;
        ps.colorOverLifetime = Fade(0.02f, 0.8f);
        ps.material = SpriteMaterial(ParticleTextures::Square(), "Confetti");
        ps.maxParticles = 80;
        break;
    }
}

} // namespace ParticlePresets

// Creates the object under `parent`, named after the preset when `name` is empty, and returns its
// system. `playNow` matters for the one-shot presets; the looping ones have playOnAwake set and
// start when shown, even if it is false.
ParticleSystem* AddParticleEffect(World& world, Transform* parent, ParticlePreset preset, bool playNow, const std::string& name) {
    GameObject* go = world.CreateObject(name.empty() ? ParticlePresets::Name(preset) : name, parent);
    // Configure while hidden, so the first showing plays with the preset's settings.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticlePresets::Apply(*ps, preset);
    go->SetActive(true);
    // A looping preset may already be running after the line above, and the IsPlaying test keeps
    // it from being started twice.
    if (playNow && !ps->IsPlaying()) ps->Play(true);
    return ps;
}

} // namespace effects
