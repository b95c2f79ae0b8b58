#pragma once
// A box volume: `size` on each local axis around `center`, scaled by the transform.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(const vec3& size = vec3(1.0f), const vec3& center = vec3(0.0f));
    vec3 size() const { return size_; }
    // Negative components are taken as their absolute value.
    void SetSize(const vec3& s);
    ColliderShape shape() const override;

private:
    vec3 size_;
};

} // namespace engine
