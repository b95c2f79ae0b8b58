/*
 * Forwards static calls to the physics world of the current World, looked up again on each call so
 * that no pointer outlives a world change. Queries and SyncTransforms only look for a physics
 * world and return an empty result or do nothing without one. The setters for gravity and layer
 * pairs create it, so settings made before the first collider are kept.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

PhysicsWorld* Current() {
    World* w = World::Current();
    return w ? PhysicsWorld::Get(*w) : nullptr;
}

// Still returns nullptr when there is no World to attach to, so callers must check the result.
PhysicsWorld* CurrentOrCreate() {
    World* w = World::Current();
    if (!w) {
        LOGW("Physics") << "no live world; physics setting ignored";
        return nullptr;
    }
    return &PhysicsWorld::Attach(*w);
}

} // namespace

bool Physics::Raycast(const vec3& origin, const vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so a miss or an absent world never leaves the caller
    // with an earlier hit.
    hit = RaycastHit{};
    PhysicsWorld* pw = Current();
    return pw && pw->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const vec3& origin, const vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The null hit pointer tells the world's Raycast that only the yes or no is wanted.
    PhysicsWorld* pw = Current();
    return pw && pw->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const vec3& origin, const vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (PhysicsWorld* pw = Current()) pw->RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

int Physics::OverlapSphere(const vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                           QueryTriggerInteraction triggers) {
    // Emptied here too, because without a physics world nothing else would remove the results of
    // the last search.
    out.clear();
    PhysicsWorld* pw = Current();
    return pw ? pw->OverlapSphere(center, radius, out, layerMask, triggers) : 0;
}

bool Physics::CheckSphere(const vec3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Kept per thread so that repeated checks reuse its storage. It holds stale collider pointers
    // between calls, but each call clears it first and only the count is used.
    thread_local std::vector<Collider*> found;
    return OverlapSphere(center, radius, found, layerMask, triggers) > 0;
}

bool Physics::SphereCast(const vec3& origin, float radius, const vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    PhysicsWorld* pw = Current();
    return pw && pw->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

vec3 Physics::gravity() {
    PhysicsWorld* pw = Current();
    // The fallback lets callers compute with gravity before any physics world exists, without
    // creating one.
    return pw ? pw->gravity() : vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const vec3& g) {
    if (PhysicsWorld* pw = CurrentOrCreate()) pw->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* pw = CurrentOrCreate()) pw->IgnoreLayerCollision(layerA, layerB, ignore);
}

// Reading creates nothing: with no physics world the answer is false, meaning no pair of layers is
// ignored.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* pw = Current();
    return pw && pw->GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* pw = Current()) pw->SyncTransforms();
}

} // namespace engine
