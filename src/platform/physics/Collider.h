#pragma once
// A collision volume on a scene object. It takes part in the physics world while it is enabled
// and its object is active in the hierarchy, and leaves it when disabled or hidden (a pooled
// segment that is hidden costs nothing). Without a Rigidbody above it the volume is static:
// its pose follows its transform, which the game may move every frame (the track does). With
// a Rigidbody on its object or an ancestor it moves with that body.
//
// Size, centre and transform changes (the roll shrinks the runner's collider through its
// local scale) take effect at the next physics step. The object's `layer` decides what the
// collider meets and which queries see it; it is read when the collider is enabled and at
// every step, so set it before adding the collider when a query follows at once.
//
// Keep floor boxes at about 50 units or less: Bullet's contacts lose precision on very long
// boxes (a capsule sinks into a 2000-unit floor), though this engine's rays do not.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"
#include "platform/physics/Bounds.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

enum class ColliderShapeKind { Box, Sphere, Capsule };

// A collider's volume in its own object's frame, before the transform's scale.
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    vec3 center{0.0f};
    vec3 size{1.0f};      // box: full size on each axis
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything. Takes
    // effect at once.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    vec3 center() const { return center_; }
    void SetCenter(const vec3& c);

    // The world box around the volume as the transforms stand now (not as of the last step).
    Bounds bounds() const;
    // The volume's nearest point to `p` in world space; `p` itself when it lies inside.
    vec3 ClosestPoint(const vec3& p) const;
    // The body this collider moves with: the first Rigidbody on its object or an ancestor.
    Rigidbody* attachedRigidbody() const;
    // True while the collider takes part in the physics world.
    bool IsInPhysicsWorld() const { return slot_ >= 0; }
    // A number unique to this collider in the process, in creation order; events are ordered by
    // it so a run is repeatable.
    uint64_t serial() const { return serial_; }

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();
    // Subclasses call this when a size field changes.
    void MarkShapeChanged() { ++shapeVersion_; }

private:
    friend class PhysicsWorld;
    void Leave();
    PhysicsWorld* physicsWorld_ = nullptr;
    int slot_ = -1;
    uint64_t serial_ = 0;
    uint32_t shapeVersion_ = 0;
    bool isTrigger_ = false;
    vec3 center_{0.0f};
};

} // namespace engine
