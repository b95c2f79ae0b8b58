#pragma once
// The game's doorway to physics: queries, gravity and layers, acting on the physics world of
// World::Current(). With no physics world yet, queries find nothing. Including this header
// brings in every physics component.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    // Everything but the "Ignore Raycast" layer.
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The closest hit within maxDistance. Triggers are skipped unless asked for; a ray that
    // starts inside a volume does not see it (so a probe from inside the runner's own collider
    // passes through it, but masking the runner's layer out is the robust way).
    static bool Raycast(const vec3& origin, const vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const vec3& origin, const vec3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const vec3& origin, const vec3& direction,
                                              float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider touching the ball. Unlike rays this sees triggers by default: pickups are
    // triggers and the magnet and the clearing around the runner look for them.
    static std::vector<Collider*> OverlapSphere(const vec3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The same into a vector the caller keeps, so a repeated search does not allocate.
    static int OverlapSphere(const vec3& center, float radius, std::vector<Collider*>& out,
                             int layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool CheckSphere(const vec3& center, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool SphereCast(const vec3& origin, float radius, const vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Gravity of the current world's physics (default (0, -9.81, 0)); setting it creates the
    // physics world if needed.
    static vec3 gravity();
    static void SetGravity(const vec3& g);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int NameToLayer(std::string_view name) { return LayerMask::NameToLayer(name); }
    static std::string LayerToName(int layer) { return LayerMask::LayerToName(layer); }

    // Copies moved transforms into the physics world before the next step (queries right after
    // moving things).
    static void SyncTransforms();
};

} // namespace engine
