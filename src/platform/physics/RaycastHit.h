#pragma once
// One hit of a ray or sphere cast.
#include "platform/core/Mathf.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
    Ignore,   // triggers are invisible to the query
    Collide,  // triggers are reported like solid colliders
};

struct RaycastHit {
    Collider* collider = nullptr;
    vec3 point{0.0f};     // world position on the surface
    vec3 normal{0.0f};    // surface normal at the point, facing the ray
    float distance = 0;   // from the ray's origin along its (unit) direction

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;  // the collider's attached body, or nullptr
};

} // namespace engine
