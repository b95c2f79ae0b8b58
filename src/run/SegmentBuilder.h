#pragma once
// Turns a segment design into a scene object ready for the pool: the TerrainInformation with its
// content holders, the merged static dressing of its theme, the floor and side-wall colliders,
// and one object per obstacle, coin and pickup with its collider, description and shared mesh.
// Building the same design twice gives two identical, independent segments.
#include "run/RunTuning.h"
#include "run/SegmentDesign.h"

namespace engine {
class GameObject;
class Transform;
class World;
}

namespace SegmentBuilder {

// Builds `design` under `parent`, centred on its local origin (z runs from -length/2 to
// +length/2), active. The caller hides it.
engine::GameObject* Build(engine::World& world, const SegmentDesign& design, engine::Transform* parent, const RunTuning& tuning);

// Height at which coins float in a row.
float CoinHeight(const CoinRowEntry& row, int index, const RunTuning& tuning);

} // namespace SegmentBuilder
