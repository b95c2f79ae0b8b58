/*
 * Makes the radius non-negative in the constructor and the setter, then hands it out unscaled with
 * the centre as a ColliderShape.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace engine {

SphereCollider::SphereCollider(float radius, const vec3& center) : radius_(std::fabs(radius)) { SetCenter(center); }

void SphereCollider::SetRadius(float r) {
    r = std::fabs(r);
    // Compared after fabs, so -2 over a stored 2 marks no change.
    if (r == radius_) return;
    radius_ = r;
    MarkShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
}

} // namespace engine
