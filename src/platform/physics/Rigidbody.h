#pragma once
// A physics body. Dynamic, it falls under gravity, is pushed by solid contacts and writes its
// pose back to its transform after every step; kinematic, it follows its transform (the game
// moves it) yet still meets static colliders and triggers and gets their events. Every
// collider on its object and below it (down to the next Rigidbody) moves with it as one body.
//
// Moving the transform of a dynamic body teleports it at the next step and keeps its velocity.
// Rotation is frozen by default: the bodies of this game are characters.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

enum class ForceMode {
    Force,           // mass-scaled, spread over the next step
    Acceleration,    // spread over the next step, mass ignored
    Impulse,         // mass-scaled, at once
    VelocityChange,  // at once, mass ignored
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;
    // One body per object: its colliders find it with GetComponentInParent.
    bool IsOnePerObject() const override { return true; }

    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    float mass() const { return mass_; }
    // Values <= 0 are logged and ignored.
    void SetMass(float m);
    // Linear drag per second (0: none); negative values are taken as 0.
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // Smoothing of the drawn pose between steps. Kept as the game sets it; the pose written to
    // the transform is always the simulated one.
    bool interpolate() const { return interpolate_; }
    void SetInterpolate(bool on) { interpolate_ = on; }
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // Units per second. A kinematic body reports the last velocity set on it and starts with it
    // when it turns dynamic; setting it wakes the body.
    vec3 velocity() const;
    void SetVelocity(const vec3& v);
    // Radians per second about the world axes; frozen axes stay 0.
    vec3 angularVelocity() const;
    void SetAngularVelocity(const vec3& w);
    // Ignored while kinematic (logged once per body).
    void AddForce(const vec3& force, ForceMode mode = ForceMode::Force);

    // The body's pose as of the last step (its transform's pose when not simulated yet).
    vec3 position() const;
    quat rotation() const;
    // Places the body at the next step; a kinematic body arrives there moving, so what it
    // passes through is met, a dynamic one is teleported.
    void MovePosition(const vec3& p);
    void MoveRotation(const quat& q);

    // A sleeping body is not simulated until woken: by WakeUp, a velocity or force, its
    // transform being moved, or an awake body pushing it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void Leave();
    // The simulation's record of this body while it takes part, else nullptr.
    BodyEntry* Entry() const;
    PhysicsWorld* physicsWorld_ = nullptr;
    int slot_ = -1;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool interpolate_ = false;
    bool sleeping_ = false;
    bool warnedForceOnKinematic_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::FreezeRotation;
    vec3 velocity_{0.0f};
    vec3 angularVelocity_{0.0f};
};

} // namespace engine
