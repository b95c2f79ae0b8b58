/*
 * Holds a capsule's radius, height and axis, and raises the shape version only when a stored value
 * really changes. shape() copies the fields as they are, so a height below the diameter is not
 * corrected here.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

// direction_ needs its 1 before SetDirection runs, which compares against it and keeps it for a
// bad axis: direction 7 gives a y capsule.
CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const vec3& center)
    : radius_(std::fabs(radius)), height_(std::fabs(height)), direction_(1) {
    SetDirection(direction);
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float r) {
    r = std::fabs(r);
    if (r == radius_) return;
    radius_ = r;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    h = std::fabs(h);
    if (h == height_) return;
    height_ = h;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        LOGW("Physics") << "capsule direction " << axis << " is not 0 (x), 1 (y) or 2 (z); kept " << direction_;
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    MarkShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

} // namespace engine
