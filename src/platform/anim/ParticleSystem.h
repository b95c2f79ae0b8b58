#pragma once
// Billboard particle effects: bursts and steady streams of camera-facing quads with a
// lifetime, a start speed in a cone (or sphere, circle, box), gravity, drag, a swirl about the
// emitter, and size and colour over their life. The simulation steps in the animation phase;
// in the render phase the live particles are written into one dynamic mesh, sorted back to
// front, drawn by a MeshRenderer on the same object (one draw per system).
#include <cstdint>
#include <random>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"

namespace engine {

class MeshRenderer;

struct ParticleRange {
    float min = 1, max = 1;
};

struct ParticleBurst {
    float time = 0;     // seconds into each cycle of the system
    int count = 10;
    int cycles = 1;     // repeats of the burst
    float interval = 0.1f;
};

struct ParticleColorKey {
    float time = 0;     // 0..1 of the particle's life
    vec4 color{1.0f};
};

enum class ParticleShape {
    Point,
    Sphere,   // from inside a sphere, moving outwards
    Cone,     // along `shapeAxis`, spread up to `shapeAngle` degrees, from a disc of `shapeRadius`
    Circle,   // from a ring of `shapeRadius` about `shapeAxis`, moving outwards in its plane
    Box,      // from inside `shapeBox`, moving along `shapeAxis`
};

enum class ParticleRenderMode {
    Billboard,    // quads facing the camera
    Stretched,    // long along the velocity (speed lines, sparks)
    Horizontal,   // lying flat (ground dust, rings)
};

enum class ParticleSpace { Local, World };

struct Particle {
    vec3 position{0.0f};
    vec3 velocity{0.0f};
    vec4 color{1.0f};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;         // degrees about the view axis
    float angularVelocity = 0;  // degrees per second
};

class ParticleSystem : public Component, public AnimationClient {
public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    // Main.
    float duration = 1;           // one cycle; a looping system repeats it
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    ParticleRange startLifetime{1, 1};
    ParticleRange startSpeed{1, 1};
    ParticleRange startSize{0.2f, 0.2f};
    ParticleRange startRotation{0, 0};
    ParticleRange angularVelocity{0, 0};
    vec4 startColor{1.0f};
    vec4 startColorAlt{1.0f};     // each particle picks between the two
    std::vector<vec4> startPalette;  // when set, each particle takes one of these instead
    vec3 gravity{0.0f};           // units per second squared, in world axes
    float drag = 0;               // fraction of speed lost per second
    float swirl = 0;              // degrees per second about the emitter's axis
    int maxParticles = 200;
    ParticleSpace simulationSpace = ParticleSpace::World;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0;      // 0: a different sequence for each system

    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    // Shape, in the emitter's local axes.
    ParticleShape shape = ParticleShape::Cone;
    vec3 shapeAxis{0, 1, 0};
    float shapeAngle = 25;
    float shapeRadius = 0.1f;
    vec3 shapeBox{1.0f};

    // Over the particle's life (0..1); empty means unchanged.
    AnimationCurve sizeOverLifetime;
    std::vector<ParticleColorKey> colorOverLifetime;

    // Drawing.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 1;        // stretched: length = size x lengthScale + speed x velocityScale
    float velocityScale = 0.05f;
    MaterialPtr material;         // made transparent and unlit when none is given

    // Starts (or restarts) the cycle; with `clear`, removes live particles first.
    void Play(bool clear = false);
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Adds `count` particles at once (capped by maxParticles).
    void Emit(int count);
    // Emitting, or a finished cycle whose particles are still alive (until Stop).
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Any particle alive, or still emitting.
    bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }

    // Steps the simulation by `dt` seconds (the animation phase calls this every frame).
    void Simulate(float dt);
    // Writes the particles into the mesh as seen from a camera at `eye` with these axes.
    void BuildMesh(const vec3& eye, const vec3& cameraRight, const vec3& cameraUp);
    const MeshPtr& mesh() const { return mesh_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void StepAnimation(const Time& time) override;
    void PrepareRender(World& world) override;

private:
    void Spawn();
    vec4 ColorAt(float t) const;
    float Draw(const ParticleRange& r);
    float Uniform() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    std::vector<int> burstFired_;  // repeats of each burst already fired this cycle
    MeshPtr mesh_;
    MeshRenderer* renderer_ = nullptr;
    AnimationRegistration registration_;
};

} // namespace engine
