/*
 * Checks generated meshes by measuring their geometry instead of comparing vertex lists. Shared
 * helpers compute volume, area and structural soundness from the index and vertex arrays, and the
 * tests run them over primitives, flat shapes, zero segment counts and appended compounds. Volume
 * serves closed shapes, since its sign reveals winding, while area serves flat ones. Later tests
 * cover what Append does to indices, colours, normals and bounds under a transform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Mesh.h"

using namespace engine;

namespace {

// Enclosed volume by the divergence theorem: positive only when every triangle faces outwards.
float SignedVolume(const Mesh& m) {
    // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6. For a
    // closed mesh the parts outside cancel, so the result does not depend on where the mesh lies;
    // a box centred at x = 10 measures the same as one at the origin.
    double v = 0;
    // Writing i + 2 < size keeps the unsigned arithmetic from wrapping on an empty mesh, which
    // size - 2 would do.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

float SurfaceArea(const Mesh& m) {
    double s = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        // Half the length of the cross product is the triangle's area whatever its winding, so
        // this sum says nothing about facing.
        s += glm::length(glm::cross(b - a, c - a)) / 2.0;
    }
    return static_cast<float>(s);
}

// Structural checks every mesh must pass: whole triangles, indices in range, unit normals,
// uvs inside the picture, and each triangle wound the way its vertex normals face.
void ExpectWellFormed(const Mesh& m, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // These ASSERTs leave the helper on failure, so the loops below do not index past the
    // vertices.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const Vertex& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, -1e-5f);
        EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
        EXPECT_GE(v.uv.y, -1e-5f);
        EXPECT_LE(v.uv.y, 1.0f + 1e-5f);
        // Primitives start out white, which lets the tint given to Append become the final colour.
        EXPECT_EQ(v.color, vec4(1.0f));
    }
    int misfacing = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Summing the three normals judges smooth surfaces by their average direction. Using <=
        // also counts a triangle of zero area, whose cross product is zero, as misfacing.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++misfacing;
    }
    EXPECT_EQ(misfacing, 0);
}

// Area of a regular n-gon with corner radius r, as n triangles of r * r * sin(2 pi / n) / 2. With
// r = 0.5 and n = 16 it is about 0.765, against 0.785 for the circle; the gap is far wider than
// the cylinder's tolerance of 0.001, so the exact polygon is needed.
float PolygonArea(float r, int n) { return 0.5f * n * r * r * std::sin(2 * Mathf::PI / n); }

} // namespace

TEST(Meshes, PrimitivesAreClosedOutwardFacingAndSized) {
    struct Case {
        std::string name;
        std::function<MeshPtr()> make;
        vec3 boundsMin, boundsMax;
        float volume;
        float volumeTolerance;  // relative
    };
    const float pi = Mathf::PI;
    // Spheres and capsules are compared with the ideal round volume, which a faceted mesh falls
    // short of, hence their tolerance of 4 to 5 percent. A capsule's height includes its caps:
    // height 3 and radius 0.5 leave a straight part of 2. When the height is less than twice the
    // radius, as with 1 and 1, the caps still keep their full radius.
    const Case cases[] = {
        {"box", [] { return Meshes::Box({2, 4, 6}); }, {-1, -2, -3}, {1, 2, 3}, 48, 1e-4f},
        {"unit box", [] { return Meshes::Box(); }, vec3(-0.5f), vec3(0.5f), 1, 1e-4f},
        {"wedge", [] { return Meshes::Wedge({2, 1, 4}); }, {-1, -0.5f, -2}, {1, 0.5f, 2}, 4, 1e-4f},
        {"cylinder", [] { return Meshes::Cylinder(0.5f, 2, 16); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f},
         PolygonArea(0.5f, 16) * 2, 1e-3f},
        {"sphere", [] { return Meshes::Sphere(1, 16, 24); }, vec3(-1), vec3(1), 4.0f / 3 * pi, 0.04f},
        {"capsule", [] { return Meshes::Capsule(0.5f, 3, 16); }, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f},
         pi * 0.25f * 2 + 4.0f / 3 * pi * 0.125f, 0.04f},
        {"short capsule is a sphere", [] { return Meshes::Capsule(1, 1, 16); }, vec3(-1), vec3(1),
         4.0f / 3 * pi, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = c.make();
        ExpectWellFormed(*m, c.name);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->boundsMin[k], c.boundsMin[k], 1e-4f);
            EXPECT_NEAR(m->boundsMax[k], c.boundsMax[k], 1e-4f);
        }
        EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.volumeTolerance);
    }
}

TEST(Meshes, FlatShapesFaceTheirDocumentedWay) {
    MeshPtr plane = Meshes::Plane({4, 10}, 5);
    ExpectWellFormed(*plane, "plane");
    // Five subdivisions give 5 x 5 cells and therefore 6 x 6 = 36 vertices.
    EXPECT_EQ(plane->vertices.size(), 36u);  // subdivided so the bending stage can curve it
    EXPECT_NEAR(SurfaceArea(*plane), 40.0f, 1e-3f);
    for (size_t i = 0; i + 2 < plane->indices.size(); i += 3) {
        vec3 a = plane->vertices[plane->indices[i]].position, b = plane->vertices[plane->indices[i + 1]].position,
             c = plane->vertices[plane->indices[i + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    EXPECT_EQ(plane->boundsMin, vec3(-2, 0, -5));
    EXPECT_EQ(plane->boundsMax, vec3(2, 0, 5));

    MeshPtr quad = Meshes::Quad({3, 2});
    ExpectWellFormed(*quad, "quad");
    vec3 a = quad->vertices[quad->indices[0]].position, b = quad->vertices[quad->indices[1]].position,
         c = quad->vertices[quad->indices[2]].position;
    EXPECT_LT(glm::cross(b - a, c - a).z, 0.0f);  // towards a camera looking down +z
    EXPECT_NEAR(SurfaceArea(*quad), 6.0f, 1e-4f);
    // Seen from the camera, u grows to the right (+x) and v upwards.
    for (const Vertex& v : quad->vertices) {
        // The quad is centred on the origin, so the sign of a position tells which edge a corner
        // is on, and its uv must be exactly 0 or 1.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x > 0 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y > 0 ? 1.0f : 0.0f);
    }
}

TEST(Meshes, DegenerateArgumentsStillGiveUsableMeshes) {
    // A count of zero must still give whole triangles and unit normals rather than an empty mesh
    // or a division by zero.
    for (auto& [name, m] : std::initializer_list<std::pair<const char*, MeshPtr>>{
             {"cylinder 0 segments", Meshes::Cylinder(1, 1, 0)},
             {"sphere 0 rings", Meshes::Sphere(1, 0, 0)},
             {"capsule 0 segments", Meshes::Capsule(1, 4, 0)},
             {"plane 0 subdivisions", Meshes::Plane({1, 1}, 0)}}) {
        ExpectWellFormed(*m, name);
    }
}

TEST(MeshAppend, MovesTintsAndKeepsTrianglesFacingOutwards) {
    Mesh compound;
    compound.Append(*Meshes::Box({1, 1, 1}), glm::translate(mat4(1.0f), {10, 0, 0}), vec4(1, 0, 0, 1));
    uint64_t v1 = compound.version;
    // A mirroring transform (negative x scale) must not turn the second box inside out.
    compound.Append(*Meshes::Box({2, 2, 2}), glm::scale(mat4(1.0f), {-1, 1, 1}), vec4(0, 0, 1, 0.5f));
    EXPECT_GT(compound.version, v1);

    // Each box brings 24 vertices, four per face so that faces keep their own normals, and 36
    // indices. The second box's indices must be shifted by 24, and vertex 24 is the first to carry
    // the second tint.
    ASSERT_EQ(compound.vertices.size(), 48u);
    ASSERT_EQ(compound.indices.size(), 72u);
    for (uint32_t i : compound.indices) ASSERT_LT(i, 48u);
    EXPECT_NEAR(SignedVolume(compound), 1.0f + 8.0f, 1e-3f);
    EXPECT_EQ(compound.boundsMin, vec3(-1, -1, -1));
    // The far edge comes from the first box, 10 + 0.5, and the near one from the second, so the
    // bounds must cover both parts.
    EXPECT_EQ(compound.boundsMax, vec3(10.5f, 1, 1));
    EXPECT_EQ(compound.vertices[0].color, vec4(1, 0, 0, 1));
    EXPECT_EQ(compound.vertices[24].color, vec4(0, 0, 1, 0.5f));
    for (const Vertex& v : compound.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
}

TEST(MeshAppend, NonUniformScaleKeepsNormalsPerpendicularToTheSurface) {
    Mesh m;
    // A sheared ramp: normals must follow the inverse transpose, not the plain matrix.
    m.Append(*Meshes::Wedge({1, 1, 1}), glm::scale(mat4(1.0f), {1, 3, 0.5f}));
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        vec3 face = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        // A wedge has flat faces, so a vertex normal must equal the face normal. Under this scale
        // a normal (x, y, z) turns into the direction (x, y / 3, 2z) and then has to be brought
        // back to unit length.
        EXPECT_NEAR(glm::dot(face, a.normal), 1.0f, 1e-4f);
    }
}

TEST(MeshBounds, EmptyMeshHasZeroBounds) {
    Mesh m;
    // A stale value is planted so that the test fails if RecomputeBounds returns early on an empty
    // mesh without resetting.
    m.boundsMin = vec3(5);
    m.RecomputeBounds();
    EXPECT_EQ(m.boundsMin, vec3(0));
    EXPECT_EQ(m.boundsMax, vec3(0));
}
