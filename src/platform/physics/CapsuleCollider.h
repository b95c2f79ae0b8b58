#pragma once
// A capsule around `center` along one local axis: `height` end to end (caps included, never
// less than the diameter) and `radius`. The axis scale scales the height; the larger of the
// other two scales the radius.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1,
                             const vec3& center = vec3(0.0f));
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    // 0 x, 1 y, 2 z; any other value is logged and ignored.
    int direction() const { return direction_; }
    void SetDirection(int axis);
    ColliderShape shape() const override;

private:
    float radius_;
    float height_;
    int direction_;
};

} // namespace engine
