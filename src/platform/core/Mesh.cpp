#include "platform/core/Mesh.h"

#include <cmath>

// Winding: every triangle is listed so that (b - a) x (c - a) points out of the surface, the
// usual right-hand rule applied to the game's coordinates. The GPU back end maps that to its
// own front-face convention. Texture coordinates have v = 0 at the bottom of the picture.

namespace engine {

void Mesh::RecomputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices.front().position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

void Mesh::Append(const Mesh& other, const mat4& m, const vec4& tint) {
    const auto base = static_cast<uint32_t>(vertices.size());
    const glm::mat3 linear(m);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirroring transform turns the surface inside out; swapping two corners keeps every
    // triangle facing outwards.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    vertices.reserve(vertices.size() + other.vertices.size());
    for (Vertex v : other.vertices) {
        v.position = vec3(m * vec4(v.position, 1.0f));
        vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        v.normal = len > 0.0f ? n / len : vec3(0, 1, 0);
        v.color *= tint;
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + other.indices.size());
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = other.indices[i] + base, b = other.indices[i + 1] + base, c = other.indices[i + 2] + base;
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    RecomputeBounds();
    ++version;
}

namespace {

struct Builder {
    MeshPtr mesh = std::make_shared<Mesh>();

    uint32_t Add(vec3 p, vec3 n, vec2 uv) {
        Vertex v;
        v.position = p;
        v.normal = n;
        v.uv = uv;
        mesh->vertices.push_back(v);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    // Every primitive has outward vertex normals, so the winding is taken from them rather than
    // worked out by hand for each face; slivers at the poles are dropped.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh->vertices;
        vec3 cr = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        float e1 = glm::length(v[b].position - v[a].position), e2 = glm::length(v[c].position - v[a].position);
        if (glm::length(cr) <= 1e-6f * e1 * e2) return;
        if (glm::dot(cr, v[a].normal + v[b].normal + v[c].normal) < 0.0f) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    // A flat rectangle facing `n`; u runs to the right and v upwards as seen from outside.
    void Face(vec3 centre, vec3 n, vec3 up, float halfWidth, float halfHeight) {
        vec3 right = glm::cross(n, up);
        vec3 r = right * halfWidth, u = up * halfHeight;
        uint32_t i0 = Add(centre - r - u, n, {0, 0}), i1 = Add(centre + r - u, n, {1, 0});
        uint32_t i2 = Add(centre + r + u, n, {1, 1}), i3 = Add(centre - r + u, n, {0, 1});
        Tri(i0, i1, i2);
        Tri(i0, i2, i3);
    }
    void FlatTri(vec3 a, vec3 b, vec3 c, vec3 n, vec2 ua, vec2 ub, vec2 uc) {
        Tri(Add(a, n, ua), Add(b, n, ub), Add(c, n, uc));
    }
    uint32_t Next() const { return static_cast<uint32_t>(mesh->vertices.size()); }
    MeshPtr Done() {
        mesh->RecomputeBounds();
        return mesh;
    }
};

// Round shapes go round from +z towards -x, which puts u = 0 facing the far end and makes u
// grow to the right as seen from outside.
vec3 Around(float t) {
    float a = t * 2.0f * Mathf::PI;
    return {-std::sin(a), 0.0f, std::cos(a)};
}

// A ring of `segments` + 1 vertices (the seam is doubled so u runs 0..1) at height y.
void Ring(Builder& b, float radius, float y, int segments, float v) {
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        vec3 dir = Around(t);
        b.Add(dir * radius + vec3(0, y, 0), dir, {t, v});
    }
}

// Joins two rings (or sphere rows) of `segments` + 1 vertices into a band.
void Band(Builder& b, uint32_t lower, uint32_t upper, int segments) {
    for (int i = 0; i < segments; ++i) {
        uint32_t a = lower + i, c = upper + i;
        b.Tri(a, a + 1, c);
        b.Tri(a + 1, c + 1, c);
    }
}

void Cap(Builder& b, float radius, float y, int segments, bool up) {
    vec3 n(0, up ? 1.0f : -1.0f, 0);
    uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = b.Next();
    for (int i = 0; i <= segments; ++i) {
        vec3 dir = Around(static_cast<float>(i) / segments);
        b.Add(dir * radius + vec3(0, y, 0), n, {0.5f + 0.5f * dir.x, 0.5f + 0.5f * dir.z});
    }
    for (int i = 0; i < segments; ++i) b.Tri(centre, first + i, first + i + 1);
}

// Latitude rows from `fromLat` to `toLat` (radians, -pi/2 is the bottom pole) of a sphere of
// `radius` centred at height `centreY`.
void SphereRows(Builder& b, float radius, float centreY, float fromLat, float toLat, int rows, int segments,
                float vFrom, float vTo) {
    uint32_t prev = 0;
    for (int r = 0; r <= rows; ++r) {
        float t = static_cast<float>(r) / rows;
        float lat = fromLat + (toLat - fromLat) * t;
        uint32_t start = b.Next();
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / segments;
            vec3 n = Around(u) * std::cos(lat) + vec3(0, std::sin(lat), 0);
            b.Add(n * radius + vec3(0, centreY, 0), n, {u, vFrom + (vTo - vFrom) * t});
        }
        if (r > 0) Band(b, prev, start, segments);
        prev = start;
    }
}

} // namespace

namespace Meshes {

MeshPtr Box(vec3 size) {
    Builder b;
    vec3 h = size * 0.5f;
    b.Face({0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
    b.Face({0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, h.x, h.y);
    b.Face({h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, h.z, h.y);
    b.Face({-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h.z, h.y);
    b.Face({0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, h.x, h.z);
    b.Face({0, -h.y, 0}, {0, -1, 0}, {0, 0, 1}, h.x, h.z);
    return b.Done();
}

MeshPtr Wedge(vec3 size) {
    Builder b;
    vec3 h = size * 0.5f;
    b.Face({0, -h.y, 0}, {0, -1, 0}, {0, 0, 1}, h.x, h.z);
    b.Face({0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
    float slopeLength = std::sqrt(size.y * size.y + size.z * size.z);
    vec3 along = slopeLength > 0 ? vec3(0.0f, size.y, size.z) / slopeLength : vec3(0, 0, 1);
    vec3 slopeNormal(0.0f, along.z, -along.y);
    b.Face({0, 0, 0}, slopeNormal, along, h.x, slopeLength * 0.5f);
    b.FlatTri({h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {1, 0, 0}, {0, 0}, {1, 0}, {1, 1});
    b.FlatTri({-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-1, 0, 0}, {1, 0}, {0, 0}, {0, 1});
    return b.Done();
}

MeshPtr Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    float hy = height * 0.5f;
    uint32_t lower = b.Next();
    Ring(b, radius, -hy, segments, 0.0f);
    uint32_t upper = b.Next();
    Ring(b, radius, hy, segments, 1.0f);
    Band(b, lower, upper, segments);
    Cap(b, radius, hy, segments, true);
    Cap(b, radius, -hy, segments, false);
    return b.Done();
}

MeshPtr Sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    Builder b;
    SphereRows(b, radius, 0.0f, -Mathf::PI / 2, Mathf::PI / 2, rings, segments, 0.0f, 1.0f);
    return b.Done();
}

MeshPtr Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 4);
    Builder b;
    // The height includes both caps; a capsule shorter than its diameter is a sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    int capRows = std::max(segments / 2, 2);
    float total = 2.0f * (half + radius);
    float vSplit = total > 0 ? radius / total : 0.5f;
    SphereRows(b, radius, -half, -Mathf::PI / 2, 0.0f, capRows, segments, 0.0f, vSplit);
    if (half > 0.0f) {
        uint32_t lower = b.Next();
        Ring(b, radius, -half, segments, vSplit);
        uint32_t upper = b.Next();
        Ring(b, radius, half, segments, 1.0f - vSplit);
        Band(b, lower, upper, segments);
    }
    SphereRows(b, radius, half, 0.0f, Mathf::PI / 2, capRows, segments, 1.0f - vSplit, 1.0f);
    return b.Done();
}

MeshPtr Plane(vec2 size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    vec2 h = size * 0.5f;
    const int n = subdivisions;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            b.Add({-h.x + size.x * u, 0.0f, -h.y + size.y * v}, {0, 1, 0}, {u, v});
        }
    }
    for (int j = 0; j < n; ++j) Band(b, j * (n + 1), (j + 1) * (n + 1), n);
    return b.Done();
}

MeshPtr Quad(vec2 size) {
    Builder b;
    b.Face({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, size.x * 0.5f, size.y * 0.5f);
    return b.Done();
}

} // namespace Meshes
} // namespace engine
