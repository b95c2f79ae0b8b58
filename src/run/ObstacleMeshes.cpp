// The shared obstacle meshes of a theme's look: the low and high barriers, standing and moving
// trains, the ramps onto them, pillars and falling objects. Each look keeps the meshes it made, one per size, so every
// copy of an obstacle in every segment shares one mesh and the renderer can instance it.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "run/MeshKit.h"
#include "run/ObstacleKind.h"
#include "run/ThemeLook.h"

using engine::MeshPtr;
using engine::vec3;
using engine::vec4;
using MeshColours::C;
using MeshColours::Shade;

namespace {

// Sizes to a hundredth of a unit: the same obstacle asked for twice gets the same mesh.
int Key(float size) { return static_cast<int>(std::lround(size * 100)); }

} // namespace

struct ThemeLook::MeshCache {
    std::mutex mutex;
    MeshPtr low;
    std::map<std::pair<int, int>, MeshPtr> high;
    std::map<std::tuple<int, int, int, bool>, MeshPtr> trains;
    std::map<std::tuple<int, int, int>, MeshPtr> ramps;
    std::map<std::pair<int, int>, MeshPtr> pillars;
    std::map<std::pair<int, int>, MeshPtr> falling;
};

ThemeLook::MeshCache& ThemeLook::Meshes(std::shared_ptr<MeshCache>& slot) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (!slot) slot = std::make_shared<MeshCache>();
    return *slot;
}

MeshPtr ThemeLook::LowBarrierMesh() const {
    MeshCache& cache = Meshes(meshes_);
    std::lock_guard lock(cache.mutex);
    MeshPtr& m = cache.low;
    if (!m) {
        const ThemePalette& p = palette;
        m = MeshKit::Make([&](MeshKit& k) {
            for (float x : {-1.9f, 1.9f}) k.Box(vec3(x, 0.65f, 0), vec3(0.25f, 1.3f, 0.4f), C(0.3f, 0.3f, 0.32f));
            // Red and white boards: a fence that says "jump".
            for (int i = 0; i < 6; ++i) {
                vec4 c = i % 2 ? C(0.97f, 0.97f, 0.97f) : p.accent[0];
                k.Box(vec3(-1.6f + i * 0.64f, 0.95f, 0), vec3(0.64f, 0.55f, 0.3f), c);
            }
            k.Box(vec3(0, 0.35f, 0), vec3(3.8f, 0.18f, 0.25f), C(0.3f, 0.3f, 0.32f));
        });
    }
    return m;
}

MeshPtr ThemeLook::HighBarrierMesh(float gap, float top) const {
    MeshCache& cache = Meshes(meshes_);
    std::lock_guard lock(cache.mutex);
    MeshPtr& m = cache.high[{Key(gap), Key(top)}];
    if (!m) {
        m = MeshKit::Make([&](MeshKit& k) {
            for (float x : {-2.2f, 2.2f}) k.Box(vec3(x, top / 2, 0), vec3(0.22f, top, 0.3f), C(0.3f, 0.3f, 0.33f));
            // A striped board at head height and a sign above it: "roll under".
            float boardTop = std::min(gap + 1.6f, top);
            for (int i = 0; i < 7; ++i) {
                vec4 c = i % 2 ? C(0.1f, 0.1f, 0.1f) : C(1.0f, 0.8f, 0.1f);
                k.Box(vec3(-1.95f + i * 0.65f, (gap + boardTop) / 2, 0), vec3(0.65f, boardTop - gap, 0.3f), c, vec3(0, 0, 0));
            }
            k.Box(vec3(0, (boardTop + top) / 2, 0), vec3(4.3f, top - boardTop, 0.25f), palette.accent[1]);
            k.Box(vec3(0, (boardTop + top) / 2, -0.14f), vec3(3.4f, (top - boardTop) * 0.6f, 0.05f), C(0.97f, 0.97f, 0.97f));
        });
    }
    return m;
}

MeshPtr ThemeLook::TrainMesh(float length, float height, float width, bool moving) const {
    MeshCache& cache = Meshes(meshes_);
    std::lock_guard lock(cache.mutex);
    MeshPtr& m = cache.trains[{Key(length), Key(height), Key(width), moving}];
    if (!m) {
        const ThemePalette& p = palette;
        vec4 body = p.train[static_cast<int>(length) % 3];
        m = MeshKit::Make([&](MeshKit& k) {
            // The body sits on its wheels; the collider is the whole box, the look a little inside.
            float cars = std::max(1.0f, std::round(length / 14.0f));
            float carLen = length / cars;
            for (int c = 0; c < static_cast<int>(cars); ++c) {
                float zc = -length / 2 + carLen * (c + 0.5f);
                float l = carLen - 0.5f;
                k.LongBox(vec3(0, height * 0.55f, zc), vec3(width, height * 0.8f, l), body, 7.0f);
                k.LongBox(vec3(0, height * 0.97f, zc), vec3(width * 0.92f, height * 0.06f, l * 0.98f), Shade(body, 0.7f), 7.0f);
                k.LongBox(vec3(0, height * 0.32f, zc), vec3(width + 0.04f, height * 0.07f, l), C(0.96f, 0.96f, 0.96f), 7.0f);
                for (float x : {-1.0f, 1.0f})
                    for (float z = zc - l / 2 + 1.5f; z < zc + l / 2 - 1.0f; z += 2.2f)
                        k.Box(vec3(x * (width / 2 + 0.02f), height * 0.66f, z), vec3(0.05f, height * 0.22f, 1.5f), C(0.2f, 0.28f, 0.35f));
                for (float z : {zc - l / 2 + 1.5f, zc + l / 2 - 1.5f})
                    k.Box(vec3(0, height * 0.09f, z), vec3(width * 0.8f, height * 0.18f, 2.0f), C(0.15f, 0.15f, 0.16f));
            }
            // The front faces the runner: windscreen and lamps.
            float front = -length / 2 - 0.02f;
            k.Box(vec3(0, height * 0.7f, front), vec3(width * 0.8f, height * 0.25f, 0.05f), C(0.2f, 0.28f, 0.35f));
            vec4 lamp = moving ? C(1.0f, 0.95f, 0.6f) : C(0.6f, 0.6f, 0.6f);
            for (float x : {-1.2f, 1.2f}) k.Box(vec3(x, height * 0.4f, front - 0.02f), vec3(0.5f, 0.4f, 0.05f), lamp);
            if (moving) k.Box(vec3(0, height * 0.5f, front - 0.03f), vec3(width * 0.9f, 0.25f, 0.05f), p.accent[2]);
        });
    }
    return m;
}

MeshPtr ThemeLook::RampMesh(float length, float height, float width) const {
    MeshCache& cache = Meshes(meshes_);
    std::lock_guard lock(cache.mutex);
    MeshPtr& m = cache.ramps[{Key(length), Key(height), Key(width)}];
    if (!m) {
        m = MeshKit::Make([&](MeshKit& k) {
            k.Wedge(vec3(0, height / 2, 0), vec3(width, height, length), C(0.55f, 0.55f, 0.58f));
            // Yellow chevrons on the slope say "run up here".
            float slope = height / length;
            for (float z = -length / 2 + 1.5f; z < length / 2 - 0.5f; z += 2.0f) {
                float y = (z + length / 2) * slope + 0.04f;
                float a = std::atan(slope) * engine::Mathf::Rad2Deg;
                k.Box(vec3(0, y, z), vec3(width * 0.6f, 0.05f, 0.5f), C(1.0f, 0.82f, 0.1f), vec3(-a, 0, 0));
            }
        });
    }
    return m;
}

MeshPtr ThemeLook::PillarMesh(float length, float height) const {
    MeshCache& cache = Meshes(meshes_);
    std::lock_guard lock(cache.mutex);
    MeshPtr& m = cache.pillars[{Key(length), Key(height)}];
    if (!m) {
        const ThemePalette& p = palette;
        PropStyle st = style;
        m = MeshKit::Make([&](MeshKit& k) {
            float w = std::min(length, 3.6f);
            switch (st) {
            case PropStyle::Snow: {
                // Blue ice, wider at the foot, with a frosted cap.
                vec4 ice = C(0.62f, 0.82f, 0.95f);
                k.Box(vec3(0, height * 0.3f, 0), vec3(w, height * 0.6f, length), ice);
                k.Box(vec3(0, height * 0.75f, 0), vec3(w * 0.8f, height * 0.3f, length * 0.8f), Shade(ice, 1.1f));
                k.Cone(vec3(0, height * 0.9f, 0), w * 0.45f, height * 0.25f, C(0.95f, 0.97f, 1.0f));
                break;
            }
            case PropStyle::Exhibition:
            case PropStyle::Village:
                // A fluted column on a plinth under a capital.
                k.Box(vec3(0, 0.4f, 0), vec3(w + 0.4f, 0.8f, length + 0.4f), C(0.85f, 0.83f, 0.78f));
                k.Cylinder(vec3(0, 0.8f, 0), w * 0.42f, height - 1.6f, C(0.93f, 0.91f, 0.86f), 12);
                k.Box(vec3(0, height - 0.4f, 0), vec3(w + 0.5f, 0.8f, length + 0.5f), p.accent[0]);
                break;
            default:
                // Concrete with hazard stripes at the foot.
                k.Box(vec3(0, height / 2, 0), vec3(w, height, length), C(0.62f, 0.62f, 0.64f));
                for (int i = 0; i < 4; ++i)
                    k.Box(vec3(0, 0.3f + i * 0.5f, -length / 2 - 0.03f), vec3(w, 0.25f, 0.05f), i % 2 ? C(0.1f, 0.1f, 0.1f) : C(1.0f, 0.8f, 0.1f));
                k.Box(vec3(0, height - 0.3f, 0), vec3(w + 0.3f, 0.6f, length + 0.3f), p.accent[1]);
                break;
            }
        });
    }
    return m;
}

MeshPtr ThemeLook::FallingMesh(int fallingKind, float length) const {
    MeshCache& cache = Meshes(meshes_);
    std::lock_guard lock(cache.mutex);
    MeshPtr& m = cache.falling[{fallingKind, Key(length)}];
    if (!m) {
        bool snowy = style == PropStyle::Snow;
        m = MeshKit::Make([&](MeshKit& k) {
            switch (static_cast<FallingKind>(fallingKind)) {
            case FallingKind::SnowFall: {
                // A heap of snow (or sand and stones away from the snow) with rocks in it.
                vec4 heap = snowy ? C(0.94f, 0.96f, 1.0f) : C(0.78f, 0.68f, 0.5f);
                k.Sphere(vec3(0, 0.35f, 0), vec3(2.0f, 1.0f, length * 0.5f), heap, 4, 10);
                vec4 rock = C(0.45f, 0.43f, 0.42f);
                k.Sphere(vec3(-0.9f, 0.7f, -length * 0.2f), vec3(0.55f, 0.45f, 0.5f), rock, 3, 6);
                k.Sphere(vec3(0.8f, 0.6f, length * 0.15f), vec3(0.5f, 0.4f, 0.45f), Shade(rock, 0.8f), 3, 6);
                k.Sphere(vec3(0.1f, 1.05f, 0), vec3(0.4f, 0.3f, 0.4f), Shade(rock, 1.2f), 3, 6);
                break;
            }
            case FallingKind::FallingBlockIce: {
                vec4 ice = snowy ? C(0.6f, 0.84f, 0.98f) : C(0.55f, 0.6f, 0.66f);
                k.Box(vec3(0, 1.6f, 0), vec3(3.6f, 3.2f, length), ice);
                k.Box(vec3(0, 3.25f, 0), vec3(3.4f, 0.15f, length * 0.95f), C(0.95f, 0.97f, 1.0f));
                break;
            }
            case FallingKind::BreakingPillarIce: {
                // The broken shaft leans across the lane, resting on the stump of the pillar
                // beside the track: its underside is the gap to roll through.
                vec4 ice = snowy ? C(0.62f, 0.82f, 0.95f) : C(0.86f, 0.84f, 0.78f);
                k.Box(vec3(0, 2.9f, 0), vec3(6.2f, 1.6f, length), ice, vec3(0, 0, 8.0f));
                k.Box(vec3(-3.6f, 1.6f, 0), vec3(1.4f, 3.2f, length + 0.4f), Shade(ice, 0.85f));
                k.Box(vec3(2.9f, 3.9f, 0), vec3(0.9f, 0.6f, length * 0.9f), Shade(ice, 1.1f), vec3(0, 0, 25.0f));
                break;
            }
            }
        });
    }
    return m;
}

MeshPtr ThemeLook::CrackMesh(int which, float length) {
    return MeshKit::Make([&](MeshKit& k) {
        vec4 line = C(0.25f, 0.35f, 0.45f);
        float z = -length / 2 - 0.03f;
        if (which == 0) {
            k.Box(vec3(-0.5f, 1.9f, z), vec3(0.08f, 1.6f, 0.04f), line, vec3(0, 0, 25.0f));
            k.Box(vec3(0.2f, 1.0f, z), vec3(0.08f, 1.2f, 0.04f), line, vec3(0, 0, -35.0f));
        } else {
            k.Box(vec3(0.7f, 2.4f, z), vec3(0.08f, 1.4f, 0.04f), line, vec3(0, 0, -20.0f));
            k.Box(vec3(-0.9f, 0.8f, z), vec3(0.08f, 1.0f, 0.04f), line, vec3(0, 0, 40.0f));
            k.Box(vec3(0, 2.8f, z), vec3(1.2f, 0.08f, 0.04f), line, vec3(0, 0, 10.0f));
        }
    });
}
