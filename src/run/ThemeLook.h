#pragma once
// How each track theme looks: its palette, sky and fog, the shared materials, the props that
// dress the sides of the track and the decorations a design places (arches, tunnels,
// platforms, water, squares). Everything static is appended into one mesh per segment (see
// MeshKit), so a segment's dressing costs one draw call whatever it holds. Obstacle, coin and
// pickup meshes are shared by every copy, so the renderer can instance them.
//
// The palettes are content (content/themes.json); which props a theme builds is code. Files by
// concept: ThemeLook.cpp (palettes, materials, track and side dressing, decorations),
// ObstacleMeshes.cpp (barriers, trains, ramps, pillars, falling objects), PickupMeshes.cpp (coins and pickups).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "run/SegmentDesign.h"

class MeshKit;

// A theme's colours; the built-in values are the plain greys a theme shows when its palette is
// missing from the file or the file is broken.
struct ThemePalette {
    engine::vec4 sky{0.7f, 0.75f, 0.8f, 1}, fog{0.8f, 0.8f, 0.82f, 1};
    engine::vec4 ground{0.6f, 0.6f, 0.6f, 1}, groundAlt{0.55f, 0.55f, 0.55f, 1};  // beside the track
    engine::vec4 bed{0.46f, 0.46f, 0.46f, 1}, sleeper{0.35f, 0.35f, 0.35f, 1}, rail{0.8f, 0.8f, 0.8f, 1};  // the three lanes
    engine::vec4 wall{0.75f, 0.75f, 0.75f, 1};  // low side walls
    engine::vec4 building[4] = {{0.8f, 0.8f, 0.8f, 1}, {0.7f, 0.7f, 0.7f, 1}, {0.75f, 0.75f, 0.75f, 1}, {0.65f, 0.65f, 0.65f, 1}};
    engine::vec4 roof[2] = {{0.4f, 0.4f, 0.4f, 1}, {0.5f, 0.5f, 0.5f, 1}};
    engine::vec4 foliage{0.45f, 0.5f, 0.45f, 1}, trunk{0.4f, 0.38f, 0.36f, 1};
    engine::vec4 accent[4] = {{0.9f, 0.9f, 0.9f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0.5f, 0.5f, 0.5f, 1}};  // flags, umbrellas, awnings, train stripes
    engine::vec4 water{0.5f, 0.55f, 0.6f, 0.85f};
    engine::vec4 train[3] = {{0.6f, 0.6f, 0.62f, 1}, {0.5f, 0.5f, 0.52f, 1}, {0.7f, 0.7f, 0.72f, 1}};  // train bodies
};

enum class PropStyle { Exhibition, Canal, Beach, Village, City, Snow, Bonus };

class ThemeLook {
public:
    // The look of a theme (a Themes value) with the palettes of `contentDir`/themes.json (the
    // default content folder when empty), read once per process and folder; -1 or an unknown
    // value gives the bonus road's.
    static const ThemeLook& Get(const std::string& contentDir, int theme);
    // The six themes' looks and then the bonus road's, with the palettes of `path`. Problems are
    // logged with the file and line; a bad colour keeps the common one (or the plain grey), a
    // theme the file lacks and a missing or broken file keep the plain greys.
    static std::array<ThemeLook, 7> Load(const std::string& path);

    int theme = -1;
    PropStyle style = PropStyle::Bonus;
    ThemePalette palette{};

    // Shared by every segment of every theme.
    static engine::MaterialPtr SolidMaterial();   // lit, vertex colours
    static engine::MaterialPtr WaterMaterial();   // see-through, tinted by vertex colours
    static engine::MaterialPtr GlowMaterial();    // unlit: lamps, windows, signs
    static engine::MaterialPtr CoinMaterial();
    static engine::MaterialPtr LightRed();
    static engine::MaterialPtr LightGreen();
    static engine::MaterialPtr LightYellow();

    // The three lanes with bed, sleepers and rails, the low side walls and the ground beside
    // them, for a segment of `length` (z from 0 at the near end).
    void Track(MeshKit& kit, float length) const;
    // Props along one side (-1 left, +1 right) between z0 and z1, varied by `seed`.
    void DressSide(MeshKit& kit, MeshKit& water, float z0, float z1, int side, uint32_t seed, bool dense) const;
    // A decoration of a design.
    void Decoration(MeshKit& kit, MeshKit& water, MeshKit& glow, const DecoEntry& deco) const;
    // The post of a fence light; the lamp itself is a separate object so its colour can change.
    void SignalPost(MeshKit& kit, engine::vec3 base) const;

    // Shared obstacle meshes, built once per look (and per length for trains and ramps).
    engine::MeshPtr LowBarrierMesh() const;
    engine::MeshPtr HighBarrierMesh(float gap, float top) const;
    engine::MeshPtr TrainMesh(float length, float height, float width, bool moving) const;
    engine::MeshPtr RampMesh(float length, float height, float width) const;
    // A column standing in a lane, in the theme's own style (an exhibit column, a bridge pylon,
    // a concrete pillar, a pillar of ice ...); `length` along z, `height` up.
    engine::MeshPtr PillarMesh(float length, float height) const;
    // A falling object as it lies once landed (FallingKind value), `length` along z; and the
    // two crack overlays of an ice block.
    engine::MeshPtr FallingMesh(int fallingKind, float length) const;
    static engine::MeshPtr CrackMesh(int which, float length);

    static engine::MeshPtr CoinMesh();
    static engine::MeshPtr LampMesh();
    // The spinning model of a pickup kind (a TypeItems value); markers get an empty mesh.
    static engine::MeshPtr PickupMesh(int typeItem);

private:
    // The obstacle meshes made for this palette (made on first use); copies share them.
    struct MeshCache;
    static MeshCache& Meshes(std::shared_ptr<MeshCache>& slot);
    mutable std::shared_ptr<MeshCache> meshes_;
};
