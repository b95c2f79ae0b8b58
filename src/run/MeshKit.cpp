/*
 * Assembles a mesh from coloured primitives by appending vertices and triangle indices to one pair
 * of buffers. Box, wedge, cylinder and sphere are shared unit meshes that Add transforms and
 * copies in, while strips, cones and roofs are written vertex by vertex. The triangles written
 * here are wound so that (b - a) x (c - a) points out of the surface. Finish has to follow the
 * last part, as the bounds are not updated before it; Make wraps the whole sequence.
 */
#include "run/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <glm/gtc/matrix_transform.hpp>

using engine::mat4;
using engine::vec3;
using engine::vec4;

namespace MeshShapes {
namespace {
std::mutex gMutex;
}
const engine::Mesh& UnitBox() {
    static const engine::MeshPtr m = engine::Meshes::Box(vec3(1.0f));
    return *m;
}
const engine::Mesh& UnitWedge() {
    static const engine::MeshPtr m = engine::Meshes::Wedge(vec3(1.0f));
    return *m;
}
const engine::Mesh& UnitCylinder(int segments) {
    static std::map<int, engine::MeshPtr> cache;
    std::lock_guard lock(gMutex);
    // The map entry keeps the mesh alive and is never erased, so the returned reference outlasts
    // the lock.
    auto& m = cache[segments];
    if (!m) m = engine::Meshes::Cylinder(0.5f, 1.0f, segments);
    return *m;
}
const engine::Mesh& UnitSphere(int rings, int segments) {
    static std::map<std::pair<int, int>, engine::MeshPtr> cache;
    std::lock_guard lock(gMutex);
    auto& m = cache[{rings, segments}];
    if (!m) m = engine::Meshes::Sphere(0.5f, rings, segments);
    return *m;
}
} // namespace MeshShapes

namespace {

// A point is scaled about the origin first, then turned, then moved. Sizes therefore follow the
// part's own axes, not the world's.
mat4 Place(vec3 c, vec3 s, vec3 euler) {
    mat4 m = glm::translate(mat4(1.0f), c);
    if (euler != vec3(0.0f)) m *= glm::mat4_cast(engine::Mathf::EulerToQuat(euler));
    return glm::scale(m, s);
}

} // namespace

void MeshKit::Add(const engine::Mesh& part, const mat4& m, vec4 color) {
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    const glm::mat3 linear(m);
    // With uneven scaling the plain matrix would tilt normals off their surface; the inverse
    // transpose keeps them perpendicular. It needs a part size that is not zero on any axis.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A negative size such as (-1, 1, 1) has determinant -1 and turns triangles inside out, so two
    // indices are swapped below to face them outward again.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    for (engine::Vertex v : part.vertices) {
        v.position = vec3(m * vec4(v.position, 1.0f));
        vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        v.normal = len > 0.0f ? n / len : vec3(0, 1, 0);
        v.color *= color;
        mesh_.vertices.push_back(v);
    }
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        uint32_t a = part.indices[i] + base, b = part.indices[i + 1] + base, c = part.indices[i + 2] + base;
        if (mirrored) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
}

void MeshKit::Box(vec3 c, vec3 s, vec4 color, vec3 euler) { Add(MeshShapes::UnitBox(), Place(c, s, euler), color); }

// Splits the length so that no piece is longer than step, which must be above zero. A length of 10
// with step 4 gives ceil(2.5) = 3 pieces of 3.33, the first centred 3.33 before c.z.
void MeshKit::LongBox(vec3 c, vec3 s, vec4 color, float step) {
    int pieces = std::max(1, static_cast<int>(std::ceil(s.z / step)));
    float len = s.z / pieces;
    for (int i = 0; i < pieces; ++i) {
        float z = c.z - s.z / 2 + len * (i + 0.5f);
        Box(vec3(c.x, c.y, z), vec3(s.x, s.y, len), color);
    }
}

// Rows of two vertices are shared by neighbouring pieces: 3 pieces need 4 rows, 8 vertices and 18
// indices. Expects x0 below x1 and z0 below z1; swapping one pair would turn the strip face down.
void MeshKit::Strip(float x0, float x1, float z0, float z1, float y, vec4 color, float step) {
    int pieces = std::max(1, static_cast<int>(std::ceil((z1 - z0) / step)));
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    for (int i = 0; i <= pieces; ++i) {
        float z = z0 + (z1 - z0) * static_cast<float>(i) / pieces;
        for (float x : {x0, x1}) {
            engine::Vertex v;
            v.position = vec3(x, y, z);
            v.normal = vec3(0, 1, 0);
            v.color = color;
            v.uv = engine::vec2(x == x0 ? 0.0f : 1.0f, static_cast<float>(i) / pieces);
            mesh_.vertices.push_back(v);
        }
    }
    // Facing up: (b - a) x (c - a) must point to +y.
    for (int i = 0; i < pieces; ++i) {
        uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh_.indices.insert(mesh_.indices.end(), {a, c, b, b, c, d});
    }
}

void MeshKit::Wedge(vec3 c, vec3 s, vec4 color) { Add(MeshShapes::UnitWedge(), Place(c, s, vec3(0.0f)), color); }

void MeshKit::Cylinder(vec3 c, float radius, float height, vec4 color, int segments, vec3 euler) {
    // The unit shape has radius 0.5, hence the doubling: radius 3 scales by 6, and 0.5 x 6 is 3
    // again.
    Add(MeshShapes::UnitCylinder(segments), Place(c, vec3(radius * 2, height, radius * 2), euler), color);
}

void MeshKit::Sphere(vec3 c, vec3 radii, vec4 color, int rings, int segments) {
    Add(MeshShapes::UnitSphere(rings, segments), Place(c, radii * 2.0f, vec3(0.0f)), color);
}

// Builds the sides only, open underneath. Each side has three vertices of its own with one flat
// normal, so 8 segments give 24 vertices.
void MeshKit::Cone(vec3 base, float radius, float height, vec4 color, int segments) {
    segments = std::max(segments, 3);
    const auto first = static_cast<uint32_t>(mesh_.vertices.size());
    vec3 apex = base + vec3(0, height, 0);
    float slope = radius / std::max(height, 1e-4f);
    for (int i = 0; i < segments; ++i) {
        float a0 = engine::Mathf::PI * 2 * i / segments, a1 = engine::Mathf::PI * 2 * (i + 1) / segments;
        vec3 p0 = base + vec3(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        vec3 p1 = base + vec3(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        float am = (a0 + a1) * 0.5f;
        vec3 n = glm::normalize(vec3(std::cos(am), slope, std::sin(am)));
        uint32_t k = first + static_cast<uint32_t>(mesh_.vertices.size() - first);
        for (const vec3& p : {p0, apex, p1}) {
            engine::Vertex v;
            v.position = p;
            v.normal = n;
            v.color = color;
            mesh_.vertices.push_back(v);
        }
        mesh_.indices.insert(mesh_.indices.end(), {k, k + 1, k + 2});
    }
}

// The ridge runs along z above the middle of base, and the underside is left open. Two quads and
// two triangles give 14 vertices, unshared so that each face keeps its flat normal.
void MeshKit::Roof(vec3 base, float width, float length, float height, vec4 color) {
    float hw = width / 2, hl = length / 2;
    vec3 l0 = base + vec3(-hw, 0, -hl), l1 = base + vec3(-hw, 0, hl);
    vec3 r0 = base + vec3(hw, 0, -hl), r1 = base + vec3(hw, 0, hl);
    vec3 t0 = base + vec3(0, height, -hl), t1 = base + vec3(0, height, hl);
    auto quad = [&](vec3 a, vec3 b, vec3 c, vec3 d) {
        vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const auto k = static_cast<uint32_t>(mesh_.vertices.size());
        for (const vec3& p : {a, b, c, d}) {
            engine::Vertex v;
            v.position = p;
            v.normal = n;
            v.color = color;
            mesh_.vertices.push_back(v);
        }
        mesh_.indices.insert(mesh_.indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
    };
    auto tri = [&](vec3 a, vec3 b, vec3 c) {
        vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const auto k = static_cast<uint32_t>(mesh_.vertices.size());
        for (const vec3& p : {a, b, c}) {
            engine::Vertex v;
            v.position = p;
            v.normal = n;
            v.color = color;
            mesh_.vertices.push_back(v);
        }
        mesh_.indices.insert(mesh_.indices.end(), {k, k + 1, k + 2});
    };
    quad(l0, l1, t1, t0);  // left slope faces -x and up
    quad(r1, r0, t0, t1);  // right slope
    tri(l0, t0, r0);       // gable at the near end faces -z
    tri(r1, t1, l1);       // gable at the far end faces +z
}

void MeshKit::Finish() {
    // A whole segment's dressing is grown vertex by vertex; the pool keeps every segment for
    // the whole session, so the growth's slack (up to half of each buffer) is handed back.
    mesh_.vertices.shrink_to_fit();
    mesh_.indices.shrink_to_fit();
    mesh_.RecomputeBounds();
    ++mesh_.version;
}

// The kit lives only for this call, so fill must not keep a reference to it; the mesh itself is
// handed to the caller.
engine::MeshPtr MeshKit::Make(const std::function<void(MeshKit&)>& fill) {
    auto m = std::make_shared<engine::Mesh>();
    MeshKit kit(*m);
    fill(kit);
    kit.Finish();
    return m;
}
