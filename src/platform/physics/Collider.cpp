#include "platform/physics/Collider.h"

#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Volume.h"

namespace engine {
namespace {
std::atomic<uint64_t> gNextSerial{1};
}

Collider::Collider() : serial_(gNextSerial.fetch_add(1)) {}

Collider::~Collider() {
    // Normally gone already (OnDisable, OnDestroy); this covers objects freed without them.
    if (physicsWorld_) physicsWorld_->ForgetCollider(this);
}

void Collider::SetTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    // At once, so a pickup made a trigger right after it was added never blocks a probe.
    if (physicsWorld_) physicsWorld_->Rebuild(this);
}

void Collider::SetCenter(const vec3& c) {
    if (c == center_) return;
    center_ = c;
    MarkShapeChanged();
}

Bounds Collider::bounds() const { return Volume::Make(transform()->LocalToWorldMatrix(), shape()).bounds(); }

vec3 Collider::ClosestPoint(const vec3& p) const {
    return Volume::Make(transform()->LocalToWorldMatrix(), shape()).ClosestPoint(p);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (physicsWorld_ && slot_ >= 0) {
        const auto& im = *physicsWorld_->impl_;
        int b = im.colliders[static_cast<size_t>(slot_)].body;
        if (b >= 0) return im.bodies[static_cast<size_t>(b)].rb;
        // Not attached yet: a body added since the last step is found below.
    }
    return gameObject()->GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() { PhysicsWorld::Attach(world()).AddCollider(this); }

void Collider::OnDisable() { Leave(); }

void Collider::OnDestroy() {
    Leave();
    if (PhysicsWorld* pw = PhysicsWorld::Get(world())) pw->ForgetCollider(this);
}

void Collider::Leave() {
    if (physicsWorld_) physicsWorld_->RemoveCollider(this);
}

} // namespace engine
