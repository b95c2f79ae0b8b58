#pragma once
// A collider's volume placed in the world, in the form the exact queries need: centre, axes,
// half extents or radius and segment. Pure maths, shared by the queries, Collider::bounds and
// ClosestPoint; Bullet never sees it.
#include "platform/core/Mathf.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"

namespace engine {

struct Volume {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    vec3 center{0.0f};
    glm::mat3 axes{1.0f};     // orthonormal world axes of the collider
    vec3 half{0.5f};          // box half extents (scaled)
    float radius = 0.5f;      // sphere and capsule radius (scaled)
    float halfSegment = 0.5f; // capsule: half length of the segment between the cap centres
    int axis = 1;             // capsule axis index into `axes`
    vec3 aabbMin{0.0f}, aabbMax{0.0f};

    // Builds the volume of `shape` under the world matrix `m` (scale taken from its columns).
    static Volume Make(const mat4& m, const ColliderShape& shape);
    // This volume carried by a rigid motion (a body's pose applied to a volume in its frame).
    Volume Moved(const vec3& pos, const quat& rot) const;

    // Recomputes the world box from centre, axes and sizes.
    void UpdateAabb();

    Bounds bounds() const { return Bounds((aabbMin + aabbMax) * 0.5f, aabbMax - aabbMin); }
    bool Contains(const vec3& p) const;
    vec3 ClosestPoint(const vec3& p) const;
    // Ray against the volume: the distance along the unit direction `dir` to the entry point
    // within [0, maxDistance], with the outward normal there. A ray whose origin lies inside
    // (or on the surface) reports nothing.
    bool Raycast(const vec3& origin, const vec3& dir, float maxDistance, float& distance, vec3& normal) const;
    // True when a ball touches or overlaps the volume.
    bool OverlapsSphere(const vec3& c, float r) const;
    // Quick reject of a ray segment against the world box; `entry` gets the distance at which
    // the ray enters it (0 from inside).
    bool RayHitsAabb(const vec3& origin, const vec3& dir, float maxDistance, float* entry = nullptr) const;

    // Capsule segment end points.
    vec3 SegmentA() const { return center - axes[axis] * halfSegment; }
    vec3 SegmentB() const { return center + axes[axis] * halfSegment; }
};

} // namespace engine
