#pragma once
// How each track theme looks: its palette, sky and fog, the shared materials, the props that
// dress the sides of the track and the decorations a design places (arches, tunnels,
// platforms, water, squares). Everything static is appended into one mesh per segment (see
// MeshKit), so a segment's dressing costs one draw call whatever it holds. Obstacle, coin and
// pickup meshes are shared by every copy, so the renderer can instance them.
#include <cstdint>
#include <string>

#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "run/SegmentDesign.h"

class MeshKit;

struct ThemePalette {
    engine::vec4 sky, fog;
    engine::vec4 ground, groundAlt;   // beside the track
    engine::vec4 bed, sleeper, rail;  // the three lanes
    engine::vec4 wall;                // low side walls
    engine::vec4 building[4];
    engine::vec4 roof[2];
    engine::vec4 foliage, trunk;
    engine::vec4 accent[4];           // flags, umbrellas, awnings, train stripes
    engine::vec4 water;
    engine::vec4 train[3];            // train bodies
};

enum class PropStyle { Exhibition, Canal, Beach, Village, City, Snow, Bonus };

class ThemeLook {
public:
    // The look of a theme (a Themes value); -1 or an unknown value gives the bonus road's.
    static const ThemeLook& Get(int theme);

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

    // Shared obstacle meshes, built once per theme (and per length for trains and ramps).
    engine::MeshPtr LowBarrierMesh() const;
    engine::MeshPtr HighBarrierMesh(float gap, float top) const;
    engine::MeshPtr TrainMesh(float length, float height, float width, bool moving) const;
    engine::MeshPtr RampMesh(float length, float height, float width) const;

    static engine::MeshPtr CoinMesh();
    static engine::MeshPtr LampMesh();
    // The spinning model of a pickup kind (a TypeItems value); markers get an empty mesh.
    static engine::MeshPtr PickupMesh(int typeItem);
};
