#pragma once
// A ball around `center`; the transform's largest scale component scales the radius.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, const vec3& center = vec3(0.0f));
    float radius() const { return radius_; }
    // A negative radius is taken as its absolute value.
    void SetRadius(float r);
    ColliderShape shape() const override;

private:
    float radius_;
};

} // namespace engine
