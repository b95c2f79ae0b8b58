#pragma once
// The simulation of one World: the Bullet world behind it, the colliders and bodies that take
// part, the layer collision matrix, and the contact bookkeeping that turns Bullet's manifolds
// into enter/stay/exit events. Created by Attach (or by the first collider enabled in the
// world) and destroyed with the World, after its objects.
//
// Each fixed step runs two hooks: PhysicsStep (copy moved transforms into Bullet, skipping the
// colliders whose world matrix did not change; step; write dynamic bodies back) and
// PhysicsEvents (raise the events of that step). Tests may call Step and DeliverEvents
// directly, or drive whole frames with World::Frame.
//
// Queries see the poses of the last step (or of the last SyncTransforms): a collider moved by
// its transform is found at its new place after the next step. Rays and overlap spheres are
// exact tests on boxes, spheres and capsules of any length; sphere casts use Bullet. A ray that
// starts inside a volume does not report that volume.
//
// Triggers and solid contacts both come from Bullet's contact manifolds, counting only points
// within a centimetre (the broadphase pair list alone over-reports). Static colliders never
// meet each other; a body (dynamic or kinematic) meets static colliders, triggers and other
// bodies, and both sides hear of it, on the collider's object and on its body's object.
//
// Events: enters first, then stays, then exits, each in the order of the colliders' serial
// numbers. A collider that is disabled or hidden while touching raises exits (to the side that
// stays active) at the next event phase, or later in the same one when an event handler hid
// it; a destroyed collider raises nothing more and is never reported afterwards.
#include <memory>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class World;
class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    // The physics world of `world`, created (hooks registered) on first call.
    static PhysicsWorld& Attach(World& world);
    // The physics world of `world`, or nullptr when none has been created.
    static PhysicsWorld* Get(const World& world);

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    World& world() const { return *world_; }

    vec3 gravity() const;
    void SetGravity(const vec3& g);

    // The layer collision matrix: pairs of layers that ignore each other make no contacts and
    // no events. Out-of-range layers are logged and ignored. A body whose colliders sit on
    // several layers is pushed when any of them meets; events follow each collider's layer.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // One simulation step of `dt` seconds (<= 0 does nothing).
    void Step(float dt);
    // Wall seconds spent in the parts of Step, summed over the steps since it was set: copying
    // moved transforms in, Bullet's own step, and copying poses out with gathering the events.
    struct StepTimes {
        double sync = 0, simulate = 0, writeBack = 0;
        long steps = 0;
    };
    // Times every Step into `times` from now on (nullptr: stop). Off by default: untimed steps
    // read no clock.
    void SetStepTimes(StepTimes* times) { stepTimes_ = times; }
    // Raises the enter/stay/exit events found by the last Step.
    void DeliverEvents();
    // Copies moved transforms into the physics world now, so queries see them before a step.
    void SyncTransforms();

    // The closest hit along the ray within maxDistance, or false. A zero direction finds
    // nothing. `hit` may be nullptr.
    bool Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers) const;
    // Every hit along the ray, nearest first, into `out` (cleared first); returns the count.
    int RaycastAll(const vec3& origin, const vec3& direction, std::vector<RaycastHit>& out,
                   float maxDistance, int layerMask, QueryTriggerInteraction triggers) const;
    // Every collider that a ball of `radius` at `center` touches or contains, into `out`
    // (cleared first) in serial order; returns the count.
    int OverlapSphere(const vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                      QueryTriggerInteraction triggers) const;
    // The first collider a ball of `radius` swept along the ray meets; a ball that already
    // touches a collider at its start does not report that collider.
    bool SphereCast(const vec3& origin, float radius, const vec3& direction, RaycastHit* hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers) const;

    int colliderCount() const;
    int bodyCount() const;

    // The Bullet side, opaque outside the physics back end.
    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    explicit PhysicsWorld(World& world);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ForgetCollider(Collider* c);
    void Rebuild(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);

    World* world_;
    std::unique_ptr<Impl> impl_;
    StepTimes* stepTimes_ = nullptr;
};

} // namespace engine
