#pragma once
// Builds compound props into one mesh: every call appends a coloured, placed shape to the mesh
// being built, and Finish() computes the bounds once. The track's static dressing of a segment
// ends up in a few meshes this way, one draw call each. Long pieces (ground strips, rails,
// walls) are cut every few units along z so the world-bending stage curves them smoothly.
#include <functional>

#include "platform/core/Mesh.h"

class MeshKit {
public:
    explicit MeshKit(engine::Mesh& target) : mesh_(target) {}

    // A box centred at `c` with size `s`, optionally turned by Euler degrees.
    void Box(engine::vec3 c, engine::vec3 s, engine::vec4 color, engine::vec3 eulerDegrees = engine::vec3(0.0f));
    // A box cut into pieces at most `step` long along z (rails, walls, trains seen from afar).
    void LongBox(engine::vec3 c, engine::vec3 s, engine::vec4 color, float step = 6.0f);
    // A flat ground strip at height y from x0..x1, z0..z1, cut every `step` along z.
    void Strip(float x0, float x1, float z0, float z1, float y, engine::vec4 color, float step = 6.0f);
    // A ramp rising along +z from height 0 at its near end to `s.y` at its far end.
    void Wedge(engine::vec3 c, engine::vec3 s, engine::vec4 color);
    void Cylinder(engine::vec3 c, float radius, float height, engine::vec4 color, int segments = 8,
                  engine::vec3 eulerDegrees = engine::vec3(0.0f));
    void Sphere(engine::vec3 c, engine::vec3 radii, engine::vec4 color, int rings = 5, int segments = 8);
    // A cone standing on its base at `base` (pine trees, roofs of huts, umbrellas).
    void Cone(engine::vec3 base, float radius, float height, engine::vec4 color, int segments = 8);
    // A triangular roof prism along z over a box of `width` x `length`, ridge `height` above `base`.
    void Roof(engine::vec3 base, float width, float length, float height, engine::vec4 color);
    // Appends any mesh placed by `m`, tinted.
    void Add(const engine::Mesh& part, const engine::mat4& m, engine::vec4 color);

    // Bounds and version; call once after the last shape.
    void Finish();
    // A new mesh filled by `fill`, finished.
    static engine::MeshPtr Make(const std::function<void(MeshKit&)>& fill);

private:
    engine::Mesh& mesh_;
};

// Vertex colours as the dressing code writes them.
namespace MeshColours {
inline engine::vec4 C(float r, float g, float b, float a = 1.0f) { return engine::vec4(r, g, b, a); }
// Brighter (f > 1) or darker (f < 1), alpha kept.
inline engine::vec4 Shade(engine::vec4 c, float f) {
    return engine::vec4(glm::clamp(engine::vec3(c) * f, engine::vec3(0.0f), engine::vec3(1.0f)), c.a);
}
} // namespace MeshColours

// Shared unit shapes, made once per process.
namespace MeshShapes {
const engine::Mesh& UnitBox();
const engine::Mesh& UnitWedge();
const engine::Mesh& UnitCylinder(int segments);
const engine::Mesh& UnitSphere(int rings, int segments);
} // namespace MeshShapes
