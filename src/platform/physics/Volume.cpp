/*
 * Places a box, ball or capsule in the world and answers point, ball and ray queries on it. Make
 * derives the frame and scaled sizes from a matrix, Moved carries a finished volume along, and
 * both end in UpdateAabb, whose box is all that RayHitsAabb reads. The exact queries switch on the
 * kind and rely on orthonormal axes. They treat a capsule as the points within a radius of a
 * segment.
 */
#include "platform/physics/Volume.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Against a squared length this means a length of about 1e-6.
constexpr float kTiny = 1e-12f;

vec3 ClosestOnSegment(const vec3& a, const vec3& b, const vec3& p) {
    vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A capsule shrunk to a ball has equal end points; returning one avoids dividing by zero.
    if (len2 <= kTiny) return a;
    // Clamping keeps the result between the ends: with a at 0, b at 4 and p at 6, 24 / 16 = 1.5
    // becomes 1, which gives b.
    float t = Mathf::Clamp01(glm::dot(p - a, ab) / len2);
    return a + ab * t;
}

// Nearest forward hit of a ray on a ball whose inside the origin is known not to be in.
bool RaySphere(const vec3& o, const vec3& d, const vec3& c, float r, float& t) {
    // Solves t² + 2bt + cc = 0, which needs a unit `d`. From 5 units away, straight at a ball of
    // radius 1: b = -5, cc = 24, h = 1, so t = 5 - 1 = 4.
    vec3 oc = o - c;
    float b = glm::dot(oc, d);
    float cc = glm::dot(oc, oc) - r * r;
    float h = b * b - cc;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    return t >= 0;
}

} // namespace

Volume Volume::Make(const mat4& m, const ColliderShape& shape) {
    Volume v;
    v.kind = shape.kind;
    vec3 cols[3] = {vec3(m[0]), vec3(m[1]), vec3(m[2])};
    // Scale is measured before the axes are straightened, so a skewed column still counts with its
    // full length.
    vec3 s(glm::length(cols[0]), glm::length(cols[1]), glm::length(cols[2]));
    // Gram-Schmidt keeps the axes orthonormal under a skewing parent scale; the volumes are
    // symmetric, so a mirrored frame needs no special case.
    vec3 a0 = s.x > kTiny ? cols[0] / s.x : vec3(1, 0, 0);
    // Removes the part along a0: with a0 = (1, 0, 0), a column (1, 2, 0) leaves (0, 2, 0).
    vec3 a1 = cols[1] - glm::dot(cols[1], a0) * a0;
    float l1 = glm::length(a1);
    // Too little is left when the second column is zero or parallel to a0. Any perpendicular will
    // do then, and the helper axis is picked away from a0 so that the cross product cannot vanish.
    if (l1 > 1e-6f)
        a1 /= l1;
    else
        a1 = glm::normalize(glm::cross(a0, std::fabs(a0.x) < 0.9f ? vec3(1, 0, 0) : vec3(0, 1, 0)));
    vec3 a2 = glm::cross(a0, a1);
    v.axes = glm::mat3(a0, a1, a2);
    v.center = vec3(m * vec4(shape.center, 1.0f));

    switch (shape.kind) {
    case ColliderShapeKind::Box:
        v.half = glm::abs(shape.size) * s * 0.5f;
        break;
    case ColliderShapeKind::Sphere:
        v.radius = std::fabs(shape.radius) * std::max(s.x, std::max(s.y, s.z));
        break;
    case ColliderShapeKind::Capsule: {
        int ax = shape.direction;
        // An index outside 0 to 2 falls back to y, which also keeps the s[] and axes[] lookups in
        // range.
        if (ax < 0 || ax > 2) ax = 1;
        v.axis = ax;
        // The larger of the two scales across the axis widens the radius, so the cross-section
        // stays round.
        float across = std::max(s[(ax + 1) % 3], s[(ax + 2) % 3]);
        v.radius = std::fabs(shape.radius) * across;
        float height = std::fabs(shape.height) * s[ax];
        // The height includes both caps: height 2 and radius 0.5 leave 1 - 0.5 = 0.5. A capsule
        // shorter than its diameter gets 0 and acts as a ball.
        v.halfSegment = std::max(0.0f, height * 0.5f - v.radius);
        break;
    }
    }
    v.UpdateAabb();
    return v;
}

Volume Volume::Moved(const vec3& pos, const quat& rot) const {
    Volume v = *this;
    glm::mat3 r = glm::mat3_cast(rot);
    // The stored centre is relative to the body, so it is rotated before the position is added.
    // The sizes are copied as they are, since a rigid motion has no scale.
    v.center = pos + r * center;
    v.axes = r * axes;
    v.UpdateAabb();
    return v;
}

void Volume::UpdateAabb() {
    vec3 ext(0.0f);
    switch (kind) {
    case ColliderShapeKind::Box:
        // Adds up how far each box axis reaches along each world axis. A box with half extents of
        // 1, turned 45 degrees about z, reaches 0.707 + 0.707 = 1.414 in x.
        for (int i = 0; i < 3; ++i) ext += glm::abs(axes[i]) * half[i];
        break;
    case ColliderShapeKind::Sphere:
        ext = vec3(radius);
        break;
    case ColliderShapeKind::Capsule:
        ext = glm::abs(axes[axis]) * halfSegment + vec3(radius);
        break;
    }
    aabbMin = center - ext;
    aabbMax = center + ext;
}

bool Volume::Contains(const vec3& p) const {
    switch (kind) {
    case ColliderShapeKind::Box: {
        // The transpose is the inverse only because the axes are orthonormal; it takes the point
        // into the box's own frame.
        vec3 l = glm::transpose(axes) * (p - center);
        return std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y && std::fabs(l.z) <= half.z;
    }
    case ColliderShapeKind::Sphere: {
        vec3 d = p - center;
        return glm::dot(d, d) <= radius * radius;
    }
    case ColliderShapeKind::Capsule: {
        vec3 d = p - ClosestOnSegment(SegmentA(), SegmentB(), p);
        return glm::dot(d, d) <= radius * radius;
    }
    }
    return false;
}

vec3 Volume::ClosestPoint(const vec3& p) const {
    switch (kind) {
    case ColliderShapeKind::Box: {
        vec3 l = glm::transpose(axes) * (p - center);
        l = glm::clamp(l, -half, half);
        return center + axes * l;
    }
    case ColliderShapeKind::Sphere: {
        vec3 d = p - center;
        float len = glm::length(d);
        // An inside point is its own answer, and returning here also keeps a zero length out of
        // the division below.
        if (len <= radius) return p;
        return center + d / len * radius;
    }
    case ColliderShapeKind::Capsule: {
        vec3 q = ClosestOnSegment(SegmentA(), SegmentB(), p);
        vec3 d = p - q;
        float len = glm::length(d);
        if (len <= radius) return p;
        return q + d / len * radius;
    }
    }
    return p;
}

bool Volume::OverlapsSphere(const vec3& c, float r) const {
    switch (kind) {
    case ColliderShapeKind::Box: {
        // A centre inside the box is its own closest point, so the distance is about zero.
        vec3 d = ClosestPoint(c) - c;
        return glm::dot(d, d) <= r * r;
    }
    case ColliderShapeKind::Sphere: {
        vec3 d = c - center;
        float rr = r + radius;
        return glm::dot(d, d) <= rr * rr;
    }
    case ColliderShapeKind::Capsule: {
        vec3 d = c - ClosestOnSegment(SegmentA(), SegmentB(), c);
        float rr = r + radius;
        return glm::dot(d, d) <= rr * rr;
    }
    }
    return false;
}

bool Volume::RayHitsAabb(const vec3& o, const vec3& d, float maxDistance, float* entry) const {
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it can only hit if it starts
        // between them; this also avoids dividing by almost zero.
        if (std::fabs(d[i]) < kTiny) {
            if (o[i] < aabbMin[i] || o[i] > aabbMax[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (aabbMin[i] - o[i]) * inv, t2 = (aabbMax[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // Keeps the stretch of ray that lies between every pair of faces so far: 2 to 5 and 4 to 7
        // leave 4 to 5, while 2 to 5 and 6 to 7 leave nothing.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (entry) *entry = tmin;
    return true;
}

bool Volume::Raycast(const vec3& o, const vec3& d, float maxDistance, float& distance, vec3& normal) const {
    // Must come first: RaySphere tests only the nearer root, which is the entry point only for an
    // origin outside.
    if (Contains(o)) return false;
    switch (kind) {
    case ColliderShapeKind::Box: {
        glm::mat3 inv = glm::transpose(axes);
        vec3 lo = inv * (o - center), ld = inv * d;
        // Starts at minus infinity, not 0, so that the entry face is recorded even behind the
        // origin; the sign of tmin is checked after the loop.
        float tmin = -std::numeric_limits<float>::infinity();
        float tmax = std::numeric_limits<float>::infinity();
        int enterAxis = -1;
        float enterSign = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(ld[i]) < kTiny) {
                if (std::fabs(lo[i]) > half[i]) return false;
                continue;
            }
            float t1 = (-half[i] - lo[i]) / ld[i], t2 = (half[i] - lo[i]) / ld[i];
            // The normal faces against the ray. With half 1, going +x from -3 gives t1 = 2, t2 = 4
            // and sign -1; going -x from 3 gives 4 and 2, so they swap and the sign is +1.
            float sign = -1.0f;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.0f;
            }
            if (t1 > tmin) {
                tmin = t1;
                enterAxis = i;
                enterSign = sign;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        if (enterAxis < 0 || tmin < 0 || tmin > maxDistance) return false;
        distance = tmin;
        normal = axes[enterAxis] * enterSign;
        return true;
    }
    case ColliderShapeKind::Sphere: {
        float t;
        if (!RaySphere(o, d, center, radius, t) || t > maxDistance) return false;
        distance = t;
        normal = glm::normalize(o + d * t - center);
        return true;
    }
    case ColliderShapeKind::Capsule: {
        vec3 a = SegmentA(), b = SegmentB();
        float best = std::numeric_limits<float>::infinity();
        if (halfSegment > 0) {
            vec3 u = axes[axis];
            vec3 oa = o - a;
            // Dropping the parts along the axis turns the side wall into a circle in a plane. `dp`
            // is no longer of unit length, hence the division by qa.
            vec3 dp = d - glm::dot(d, u) * u;
            vec3 op = oa - glm::dot(oa, u) * u;
            float qa = glm::dot(dp, dp);
            // A ray along the axis cannot enter through the side, which leaves it to the cap
            // balls.
            if (qa > kTiny) {
                float qb = glm::dot(dp, op);
                float qc = glm::dot(op, op) - radius * radius;
                float h = qb * qb - qa * qc;
                if (h >= 0) {
                    float t = (-qb - std::sqrt(h)) / qa;
                    // Height above end a; a hit beyond either end lies on the endless cylinder,
                    // not on the capsule.
                    float y = glm::dot(oa + d * t, u);
                    if (t >= 0 && y >= 0 && y <= 2.0f * halfSegment) best = t;
                }
            }
        }
        float t;
        // The capsule is the union of its side and two balls, so the earliest entry into any of
        // them is the hit.
        if (RaySphere(o, d, a, radius, t)) best = std::min(best, t);
        if (RaySphere(o, d, b, radius, t)) best = std::min(best, t);
        if (!(best <= maxDistance)) return false;
        vec3 p = o + d * best;
        distance = best;
        // Measuring from the nearest segment point gives the right normal on both side and caps.
        normal = glm::normalize(p - ClosestOnSegment(a, b, p));
        return true;
    }
    }
    return false;
}

} // namespace engine
