/*
 * Stores the box's size as absolute values, so setting (-2, 1, 1) over (2, 1, 1) changes nothing
 * and leaves the shape version alone.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

BoxCollider::BoxCollider(const vec3& size, const vec3& center) : size_(glm::abs(size)) { SetCenter(center); }

void BoxCollider::SetSize(const vec3& s) {
    vec3 a = glm::abs(s);
    if (a == size_) return;
    size_ = a;
    MarkShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShapeKind::Box;
    s.center = center();
    s.size = size_;
    return s;
}

} // namespace engine
