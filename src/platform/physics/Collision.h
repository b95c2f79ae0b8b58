#pragma once
// What a solid contact looks like to one of the two sides: the other collider and the points
// where they touch, seen from this side. Handed to OnCollisionEnter/Stay/Exit by reference and
// valid only during that call (copy it to keep it).
#include <array>
#include <span>

#include "platform/core/Mathf.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    vec3 point{0.0f};         // world position, midway between the two surfaces
    vec3 normal{0, 1, 0};     // world direction from the other collider towards this one
    float separation = 0;     // distance between the surfaces; negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // Bullet keeps at most four points per pair of shapes; a compound body may add a few more.
    static constexpr int kMaxContacts = 8;

    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other collider's transform
    Rigidbody* rigidbody = nullptr;    // the other side's body, nullptr for a static collider
    Collider* thisCollider = nullptr;  // which of this side's colliders is touched
    // The other side's velocity minus this side's, as they met (before the solver pushed them
    // apart): a body landing on still ground sees the ground rising towards it.
    vec3 relativeVelocity{0.0f};
    int contactCount = 0;              // 0 for an exit
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
    std::span<const ContactPoint> Contacts() const {
        return {contacts.data(), static_cast<size_t>(contactCount)};
    }
};

} // namespace engine
