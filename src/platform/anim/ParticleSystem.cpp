/*
 * Simulates a set of particles on the CPU and turns them into one mesh of quads. Play resets the
 * cycle clock, the delay and the burst counters; each Simulate then ages and moves the live
 * particles before it emits new ones through Emit and Spawn. PrepareRender runs apart from that
 * step: it takes the main camera and has BuildMesh rewrite the whole mesh from the particle list.
 * Playing and emitting are separate states, so a finished system goes on playing until its last
 * particle dies.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/anim/ParticleTextures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// Systems without a seed of their own take the next one of a fixed sequence, so a replayed
// run sees the same effects without touching the game's own random stream.
uint32_t NextSeed() {
    // The state is shared by every system, so the seed a system gets depends on how many took one
    // before it.
    static uint32_t next = 0x2545F491u;
    next = next * 1664525u + 1013904223u;
    return next;
}

// Two unit vectors at right angles to `axis` (itself normalised).
void Basis(const vec3& axis, vec3& a, vec3& b) {
    // An axis close to vertical would make the cross product with (0, 1, 0) nearly zero, so such
    // an axis is crossed with x instead. For axis (0, 1, 0) this gives a = (0, 0, 1) and b = (1,
    // 0, 0).
    vec3 helper = std::fabs(axis.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
    a = glm::normalize(glm::cross(helper, axis));
    b = glm::cross(axis, a);
}

} // namespace

ParticleSystem::~ParticleSystem() { registration_.Clear(); }

// Uses up one random number even when min equals max, so fixing a range does not shift the values
// drawn after it.
float ParticleSystem::Draw(const ParticleRange& r) { return r.min + (r.max - r.min) * Uniform(); }

void ParticleSystem::Play(bool clear) {
    // Seeds once per system: a later Play carries on the same random stream, and a change to
    // randomSeed after this has no effect.
    if (!seeded_) {
        rng_.seed(randomSeed ? randomSeed : NextSeed());
        seeded_ = true;
    }
    if (clear) Clear();
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    delayLeft_ = startDelay;
    emitCarry_ = 0;
    // One counter per burst, in the same order as the burst list; Simulate indexes the two
    // together.
    burstFired_.assign(bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
    // Simulate moves particles whatever these flags say, which is how the live ones finish their
    // lives after a stop.
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (!seeded_) {
        rng_.seed(randomSeed ? randomSeed : NextSeed());
        seeded_ = true;
    }
    // The cap is tested before each spawn and the excess is dropped, not queued: with 195 alive
    // and a cap of 200, Emit(10) adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    vec3 axis = glm::length(shapeAxis) > 1e-6f ? glm::normalize(shapeAxis) : vec3(0, 1, 0);
    vec3 a, b;
    Basis(axis, a, b);
    vec3 pos(0.0f), dir = axis;
    float spin = Uniform() * 2 * Mathf::PI;
    switch (shape) {
    case ParticleShape::Point:
    case ParticleShape::Cone: {
        float spread = Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
        // Uniform over the cap of directions within `spread` of the axis.
        float cosT = 1 - Uniform() * (1 - std::cos(spread));
        // Rounding can take the difference just below zero, which would make the root NaN.
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        dir = axis * cosT + (a * std::cos(spin) + b * std::sin(spin)) * sinT;
        if (shape == ParticleShape::Cone) {
            // The square root spreads the points evenly over the disc's area; a plain random
            // radius would crowd them at the centre.
            float r = shapeRadius * std::sqrt(Uniform());
            float ang = Uniform() * 2 * Mathf::PI;
            pos = (a * std::cos(ang) + b * std::sin(ang)) * r;
        }
        break;
    }
    case ParticleShape::Sphere: {
        // An even z with an even angle about the y axis covers the sphere's surface evenly,
        // without bunching at the poles.
        float z = Uniform() * 2 - 1;
        float s = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = vec3(s * std::cos(spin), z, s * std::sin(spin));
        // The cube root does the same for volume: half the particles start beyond about 0.79 of
        // the radius.
        pos = dir * (shapeRadius * std::cbrt(Uniform()));
        break;
    }
    case ParticleShape::Circle: {
        dir = a * std::cos(spin) + b * std::sin(spin);
        pos = dir * shapeRadius;
        break;
    }
    case ParticleShape::Box: {
        pos = vec3((Uniform() - 0.5f) * shapeBox.x, (Uniform() - 0.5f) * shapeBox.y, (Uniform() - 0.5f) * shapeBox.z);
        dir = axis;
        break;
    }
    }
    Particle p;
    p.velocity = dir * Draw(startSpeed);
    p.position = pos;
    // World particles are placed once at birth, so moving the object later leaves them behind. The
    // velocity takes only the rotation, so the object's scale does not change the speed.
    if (simulationSpace == ParticleSpace::World && gameObject()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->rotation() * p.velocity;
    }
    float pick = Uniform();
    // With four colours a pick of 0.6 gives index 2. The upper limit covers a pick that rounds up
    // to 1.
    if (!startPalette.empty())
        p.color = startPalette[std::min(startPalette.size() - 1, static_cast<size_t>(pick * startPalette.size()))];
    else
        p.color = glm::mix(startColor, startColorAlt, pick);
    // The floor keeps the age / lifetime division in BuildMesh valid.
    p.lifetime = std::max(0.001f, Draw(startLifetime));
    p.size = Draw(startSize);
    p.rotation = Draw(startRotation);
    p.angularVelocity = Draw(angularVelocity);
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;

    // Live particles first, so those born this step start at the emitter.
    vec3 swirlAxis = glm::length(shapeAxis) > 1e-6f ? glm::normalize(shapeAxis) : vec3(0, 1, 0);
    vec3 swirlCentre(0.0f);
    if (simulationSpace == ParticleSpace::World && gameObject()) {
        swirlAxis = glm::normalize(transform()->rotation() * swirlAxis);
        swirlCentre = transform()->position();
    }
    // Turning by a rotation keeps the distance from the axis, where adding a sideways velocity
    // would spiral outwards. A swirl of 90 over 0.1 s turns 9 degrees.
    quat swirlStep = glm::angleAxis(swirl * Mathf::Deg2Rad * dt, swirlAxis);
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The floor at zero stops a long step from
    // reversing the motion.
    float keep = std::max(0.0f, 1 - drag * dt);
    // Survivors are packed to the front in place; the write index never passes the read index, so
    // no unread particle is overwritten.
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        if (swirl != 0) {
            p.position = swirlCentre + swirlStep * (p.position - swirlCentre);
            p.velocity = swirlStep * p.velocity;
        }
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (playing_ && emitting_) {
        float remaining = dt;
        // Time left over from the delay still emits: a delay of 0.25 in a step of 0.4 leaves 0.15.
        if (delayLeft_ > 0) {
            float used = std::min(delayLeft_, remaining);
            delayLeft_ -= used;
            remaining -= used;
        }
        // A cycle far shorter than the step would otherwise loop without end. A pass of no
        // length still runs when the delay ends exactly here, for the bursts at the start.
        for (int guard = 0; guard < 64; ++guard) {
            if (remaining <= 1e-6f && !(delayLeft_ <= 0 && cycleTime_ == 0 && remaining >= 0 && guard == 0)) break;
            remaining = std::max(remaining, 0.0f);
            // A duration of zero counts as a millisecond, so the 64 passes then cover at most
            // 0.064 s and the rest of the step is dropped.
            float cycle = std::max(duration, 1e-3f);
            float step = std::min(remaining, cycle - cycleTime_);
            float t0 = cycleTime_, t1 = cycleTime_ + step;
            // Fractions carry over between steps: a rate of 25 with steps of 0.1 emits 2, then 3.
            // Particles refused by the cap are not carried.
            emitCarry_ += rateOverTime * step;
            int n = static_cast<int>(std::floor(emitCarry_));
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            bool cycleEnds = t1 >= cycle - 1e-6f && step > 0;
            for (size_t i = 0; i < bursts.size(); ++i) {
                const ParticleBurst& bu = bursts[i];
                // One pass can fire several repeats: time 0, interval 0.1 and 3 cycles all go off
                // in a first step of 0.25.
                while (burstFired_[i] < bu.cycles) {
                    float at = bu.time + burstFired_[i] * bu.interval;
                    // A burst exactly at t1 waits for the next pass, so it fires once. At the end
                    // of the cycle it is taken now, since the clock is about to wrap or stop.
                    bool due = at <= t0 + 1e-6f || at < t1 || (cycleEnds && at <= cycle + 1e-6f);
                    if (!due || at < t0 - 1e-6f) break;
                    Emit(bu.count);
                    ++burstFired_[i];
                }
            }
            cycleTime_ = t1;
            remaining -= step;
            if (step <= 0) break;
            if (cycleEnds) {
                // The leftover time runs into the next cycle: at 0.9 of a 1 s cycle, a step of 0.3
                // ends at 0.2.
                if (looping) {
                    cycleTime_ = 0;
                    burstFired_.assign(bursts.size(), 0);
                } else {
                    cycleTime_ = cycle;
                    emitting_ = false;
                    break;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Keys must be in ascending time; outside their range the first or last colour holds. Two keys at
// the same time make a hard step.
vec4 ParticleSystem::ColorAt(float t) const {
    const auto& keys = colorOverLifetime;
    if (keys.empty()) return vec4(1.0f);
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return glm::mix(keys[i - 1].color, keys[i].color, f);
        }
    return keys.back().color;
}

void ParticleSystem::BuildMesh(const vec3& eye, const vec3& cameraRight, const vec3& cameraUp) {
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    Mesh& m = *mesh_;
    // An idle system raises the version only once, when its last quads are removed.
    bool wasEmpty = m.vertices.empty();
    m.vertices.clear();
    m.indices.clear();
    if (particles_.empty()) {
        if (!wasEmpty) ++m.version;
        if (renderer_ && renderer_->enabled()) renderer_->SetEnabled(false);
        return;
    }
    bool local = simulationSpace == ParticleSpace::Local;
    mat4 toWorld = gameObject() ? transform()->LocalToWorldMatrix() : mat4(1.0f);
    // The mesh is drawn under this object's transform, so corners worked out in world space are
    // taken back to local space first.
    mat4 toLocal = glm::inverse(toWorld);

    std::vector<vec3> centres(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i)
        centres[i] = local ? vec3(toWorld * vec4(particles_[i].position, 1)) : particles_[i].position;
    std::vector<size_t> order(particles_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<float> dist(particles_.size());
    for (size_t i = 0; i < centres.size(); ++i) dist[i] = glm::dot(centres[i] - eye, centres[i] - eye);
    // Sorts indices by squared distance, which orders like distance, and leaves the particle list
    // itself untouched.
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return dist[x] > dist[y]; });

    m.vertices.reserve(particles_.size() * 4);
    m.indices.reserve(particles_.size() * 6);
    vec3 lo(1e30f), hi(-1e30f);
    for (size_t idx : order) {
        const Particle& p = particles_[idx];
        float life = Mathf::Clamp01(p.age / p.lifetime);
        float size = p.size * (sizeOverLifetime.empty() ? 1.0f : sizeOverLifetime.Evaluate(life));
        vec4 color = p.color * ColorAt(life);
        vec3 c = centres[idx];
        vec3 corner[4];
        float h = size * 0.5f;
        switch (renderMode) {
        case ParticleRenderMode::Billboard: {
            float r = p.rotation * Mathf::Deg2Rad;
            vec3 ax = cameraRight * std::cos(r) + cameraUp * std::sin(r);
            vec3 ay = -cameraRight * std::sin(r) + cameraUp * std::cos(r);
            corner[0] = c - ax * h - ay * h;
            corner[1] = c + ax * h - ay * h;
            corner[2] = c + ax * h + ay * h;
            corner[3] = c - ax * h + ay * h;
            break;
        }
        case ParticleRenderMode::Stretched: {
            vec3 v = local ? vec3(toWorld * vec4(p.velocity, 0)) : p.velocity;
            float speed = glm::length(v);
            vec3 along = speed > 1e-5f ? v / speed : cameraUp;
            // At right angles to both the motion and the line to the eye, so the quad turns its
            // broad side to the camera. Looking straight along the motion gives no such direction,
            // hence the fallback.
            vec3 across = glm::cross(along, eye - c);
            float al = glm::length(across);
            across = al > 1e-5f ? across / al : cameraRight;
            // Size 0.2 at speed 4 with the default scales gives 0.4. The quad trails behind the
            // particle, whose centre is its leading edge.
            float len = size * lengthScale + speed * velocityScale;
            corner[0] = c - along * len - across * h;
            corner[1] = c - along * len + across * h;
            corner[2] = c + across * h;
            corner[3] = c - across * h;
            break;
        }
        case ParticleRenderMode::Horizontal: {
            float r = p.rotation * Mathf::Deg2Rad;
            vec3 ax(std::cos(r), 0, std::sin(r));
            vec3 ay(-std::sin(r), 0, std::cos(r));
            corner[0] = c - ax * h - ay * h;
            corner[1] = c + ax * h - ay * h;
            corner[2] = c + ax * h + ay * h;
            corner[3] = c - ax * h + ay * h;
            break;
        }
        }
        // The tiny offset keeps the normal finite when the eye sits exactly on the particle.
        vec3 normal = glm::normalize(vec3(toLocal * vec4(eye - c, 0)) + vec3(0, 0, 1e-6f));
        static const vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int k = 0; k < 4; ++k) {
            Vertex vx;
            vx.position = vec3(toLocal * vec4(corner[k], 1));
            vx.normal = normal;
            vx.color = color;
            vx.uv = uv[k];
            lo = glm::min(lo, vx.position);
            hi = glm::max(hi, vx.position);
            m.vertices.push_back(vx);
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
    }
    m.boundsMin = lo;
    m.boundsMax = hi;
    ++m.version;
    if (renderer_) {
        // Copied on each build, so a material assigned after Awake reaches the renderer.
        renderer_->material = material;
        if (!renderer_->enabled()) renderer_->SetEnabled(true);
    }
}

void ParticleSystem::Awake() {
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    if (!material) {
        material = MakeMaterial(vec4(1.0f), "Particles");
        material->texture = ParticleTextures::SoftDot();
    }
    // These change the material object itself, so anything else using the same one is affected
    // too.
    material->transparent = true;
    material->unlit = true;
    material->doubleSided = true;
    renderer_ = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = gameObject()->AddComponent<MeshRenderer>(mesh_, material);
    renderer_->mesh = mesh_;
    renderer_->material = material;
    renderer_->castShadow = false;
    // Stays hidden until BuildMesh has quads to show.
    renderer_->SetEnabled(false);
}

void ParticleSystem::OnEnable() {
    registration_.Set(world(), this, true);
    if (playOnAwake) Play(true);
}

void ParticleSystem::OnDisable() {
    registration_.Clear();
    Stop(true);
}

void ParticleSystem::StepAnimation(const Time& time) { Simulate(useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime); }

void ParticleSystem::PrepareRender(World&) {
    // With no particles but old vertices, one more build is needed to empty the mesh and hide the
    // renderer.
    if (particles_.empty() && (!mesh_ || mesh_->vertices.empty())) return;
    Camera* cam = Camera::Main();
    if (!cam) return;
    Transform* ct = cam->transform();
    BuildMesh(ct->position(), ct->right(), ct->up());
}

} // namespace engine
