/*
 * Each setter stores its value in a field and, while the body takes part in the simulation, passes
 * it on to the Bullet body reached through Entry(). When Entry() gives nullptr, the fields and the
 * transform stand in for Bullet, so a body can be configured before it is enabled. For a simulated
 * dynamic body the live velocity is Bullet's and the velocity fields may be out of date; for a
 * kinematic one the fields are what the getters report.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

// Look the entry up anew in each call: it lives in a vector, so the pointer may dangle once a body
// is added.
BodyEntry* Rigidbody::Entry() const {
    if (!physicsWorld_ || slot_ < 0) return nullptr;
    return &physicsWorld_->impl_->bodies[static_cast<size_t>(slot_)];
}

Rigidbody::~Rigidbody() {
    if (physicsWorld_) physicsWorld_->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Attach(world()).AddBody(this); }
void Rigidbody::OnDisable() { Leave(); }
void Rigidbody::OnDestroy() { Leave(); }

void Rigidbody::Leave() {
    if (physicsWorld_) physicsWorld_->RemoveBody(this);
}

void Rigidbody::SetKinematic(bool on) {
    if (on == isKinematic_) return;
    BodyEntry* b = Entry();
    // Must run before the flag flips: the live velocities are saved here so that a later return to
    // dynamic can resume with them.
    if (b && !isKinematic_) {
        velocity_ = FromBt(b->body->getLinearVelocity());
        angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    isKinematic_ = on;
    if (!b) return;
    auto& dyn = *physicsWorld_->impl_->dynamics;
    // Bullet wants a body out of the world while its kind changes.
    dyn.removeRigidBody(b->body.get());
    physicsWorld_->impl_->ApplyBodyMode(*b);
    if (!on) {
        // The factors are 0 on frozen axes: a saved (3, 2, 0) under FreezePositionX goes in as (0,
        // 2, 0).
        b->body->setLinearVelocity(ToBt(velocity_) * LinearFactor(constraints_));
        b->body->setAngularVelocity(ToBt(angularVelocity_) * AngularFactor(constraints_));
    } else {
        // Its motion is measured from where the simulation last had it.
        b->kinematicPos = FromBt(b->body->getWorldTransform().getOrigin());
    }
    // The filters are given explicitly because Bullet's one-argument overload would put a
    // kinematic body in the static group, which does not meet static objects.
    dyn.addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    WakeBody(b->body.get());
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    if (BodyEntry* b = Entry())
        if (!isKinematic_) b->body->setGravity(on ? ToBt(physicsWorld_->gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::SetMass(float m) {
    // Written as !(m > 0) so that NaN is refused too. AddForce divides by mass_, which therefore
    // has to stay positive and finite.
    if (!(m > 0) || !std::isfinite(m)) {
        LOGW("Physics") << "Rigidbody mass " << m << " on '" << gameObject()->name() << "' ignored; kept " << mass_;
        return;
    }
    mass_ = m;
    if (BodyEntry* b = Entry()) physicsWorld_->impl_->ApplyBodyMode(*b);
}

void Rigidbody::SetDrag(float d) {
    // With 0 as the first argument, std::max also turns NaN into 0.
    drag_ = std::max(0.0f, d);
    if (BodyEntry* b = Entry()) physicsWorld_->impl_->ApplyBodyMode(*b);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(0.0f, d);
    if (BodyEntry* b = Entry()) physicsWorld_->impl_->ApplyBodyMode(*b);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (BodyEntry* b = Entry()) {
        physicsWorld_->impl_->ApplyBodyMode(*b);
        if (!isKinematic_) {
            // Bullet's factors scale only new forces and impulses, so existing motion along a
            // newly frozen axis has to be removed here.
            b->body->setLinearVelocity(b->body->getLinearVelocity() * LinearFactor(c));
            b->body->setAngularVelocity(b->body->getAngularVelocity() * AngularFactor(c));
        }
    }
}

vec3 Rigidbody::velocity() const {
    if (BodyEntry* b = Entry())
        if (!isKinematic_) return FromBt(b->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const vec3& v) {
    velocity_ = v;
    if (BodyEntry* b = Entry()) {
        if (isKinematic_) return;
        // The field keeps the full v while Bullet gets it without the frozen axes, so velocity()
        // may return less than was set.
        b->body->setLinearVelocity(ToBt(v) * LinearFactor(constraints_));
        WakeBody(b->body.get());
    }
}

vec3 Rigidbody::angularVelocity() const {
    if (BodyEntry* b = Entry())
        if (!isKinematic_) return FromBt(b->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const vec3& w) {
    angularVelocity_ = w;
    if (BodyEntry* b = Entry()) {
        if (isKinematic_) return;
        b->body->setAngularVelocity(ToBt(w) * AngularFactor(constraints_));
        WakeBody(b->body.get());
    }
}

void Rigidbody::AddForce(const vec3& force, ForceMode mode) {
    if (isKinematic_) {
        if (!warnedForceOnKinematic_) {
            warnedForceOnKinematic_ = true;
            LOGW("Physics") << "AddForce on the kinematic body of '" << gameObject()->name() << "' ignored";
        }
        return;
    }
    BodyEntry* b = Entry();
    if (!b) {
        // Not simulated yet: instant changes still count, forces have no step to act over.
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        return;
    }
    btRigidBody* body = b->body.get();
    btVector3 f = ToBt(force);
    // The first two cases add to the force Bullet integrates in the next step, and
    // applyCentralForce applies the linear factor itself. The last two change the velocity at once
    // and must apply it by hand.
    switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's division: 3 on a mass of 2 becomes a force of 6,
    // which accelerates the body by 3 again.
    case ForceMode::Acceleration: body->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body->setLinearVelocity(body->getLinearVelocity() + f * (1.0f / mass_) * body->getLinearFactor()); break;
    case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor()); break;
    }
    WakeBody(body);
}

vec3 Rigidbody::position() const {
    if (BodyEntry* b = Entry()) return FromBt(b->body->getWorldTransform().getOrigin());
    return transform()->position();
}

quat Rigidbody::rotation() const {
    if (BodyEntry* b = Entry()) return FromBt(b->body->getWorldTransform().getRotation());
    return transform()->rotation();
}

void Rigidbody::MovePosition(const vec3& p) {
    BodyEntry* b = Entry();
    if (!b) {
        transform()->SetPosition(p);
        return;
    }
    // Only a request: position() keeps returning the old pose until it is carried out, and a
    // second call before then replaces the first.
    b->hasMovePos = true;
    b->movePos = p;
    WakeBody(b->body.get());
}

void Rigidbody::MoveRotation(const quat& q) {
    BodyEntry* b = Entry();
    if (!b) {
        transform()->SetRotation(q);
        return;
    }
    b->hasMoveRot = true;
    b->moveRot = glm::normalize(q);
    WakeBody(b->body.get());
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    if (BodyEntry* b = Entry()) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        // Forced because a plain setActivationState is ignored in the DISABLE_DEACTIVATION state
        // that WakeBody leaves behind.
        b->body->forceActivationState(ISLAND_SLEEPING);
    } else {
        velocity_ = angularVelocity_ = vec3(0.0f);
    }
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    if (BodyEntry* b = Entry()) WakeBody(b->body.get());
}

bool Rigidbody::IsSleeping() const {
    // Bullet's state decides here, since SetVelocity and AddForce wake the body without touching
    // sleeping_.
    if (BodyEntry* b = Entry()) return b->body->getActivationState() == ISLAND_SLEEPING;
    return sleeping_;
}

} // namespace engine
