#pragma once
// An axis-aligned box in world space: what a collider covers, for quick "is the runner inside
// this obstacle" tests.
#include "platform/core/Mathf.h"

namespace engine {

struct Bounds {
    vec3 center{0.0f};
    vec3 extents{0.0f};  // half the size on each axis

    Bounds() = default;
    Bounds(const vec3& c, const vec3& size) : center(c), extents(size * 0.5f) {}

    vec3 size() const { return extents * 2.0f; }
    vec3 min() const { return center - extents; }
    vec3 max() const { return center + extents; }
    // Points on the faces count as inside.
    bool Contains(const vec3& p) const {
        vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        vec3 d = glm::abs(o.center - center);
        vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    void Encapsulate(const vec3& p) {
        vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

} // namespace engine
