#pragma once
// Geometry as data: built in code, shared between renderers, uploaded by the GPU back end on
// first use (and again when `version` changes). Units are metres; +z is forward down the track.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Mathf.h"

namespace engine {

struct Vertex {
    vec3 position{0.0f};
    vec3 normal{0, 1, 0};
    vec4 color{1.0f};
    vec2 uv{0.0f};
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    uint64_t version = 1;
    vec3 boundsMin{0.0f}, boundsMax{0.0f};
    void RecomputeBounds();
    // Appends another mesh moved by `m` (compound props are built this way).
    void Append(const Mesh& other, const mat4& m, const vec4& tint = vec4(1.0f));
};
using MeshPtr = std::shared_ptr<Mesh>;

// Primitive shapes, centred on the origin unless said otherwise. Vertex colours are white so a
// material colour tints them; `Append` with a tint bakes colours into compound props.
namespace Meshes {
MeshPtr Box(vec3 size = vec3(1.0f));
// A ramp rising along +z: full height at the far end, zero at the near end.
MeshPtr Wedge(vec3 size = vec3(1.0f));
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
MeshPtr Sphere(float radius = 0.5f, int rings = 8, int segments = 12);
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12);
// A flat quad in the xz plane facing up.
MeshPtr Plane(vec2 size = vec2(1.0f), int subdivisions = 1);
// A quad in the xy plane facing -z (billboards, UI).
MeshPtr Quad(vec2 size = vec2(1.0f));
} // namespace Meshes

} // namespace engine
