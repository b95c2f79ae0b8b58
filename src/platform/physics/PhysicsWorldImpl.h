#pragma once
// The Bullet side of a PhysicsWorld. Internal to the physics back end: nothing outside
// src/platform/physics includes this header.
// Bullet's inline box code trips GCC's flow analysis; the warning is about Bullet, not us.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Volume.h"

namespace engine {

class Transform;

// What the user pointer of a Bullet collision object points at, stored in its user index, so a
// contact leads straight back to the component that owns it.
enum BulletHandleKind : int {
    kHandleNone = 0,
    kHandleCollider = 1,  // user pointer: Collider* (a static collider or a body's trigger)
    kHandleBody = 2,      // user pointer: Rigidbody* (children of its compound: Collider*)
};

// Within this distance two surfaces count as touching: Bullet keeps manifold points up to a
// shape-size dependent breaking distance (tens of centimetres on big boxes), far too loose.
constexpr float kTouchDistance = 0.01f;

// The sizes a Bullet shape is built from; a change means a new shape.
struct BulletShapeKey {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    vec3 half{0.0f};
    float radius = 0;
    float segment = 0;
    int axis = 1;
    bool operator==(const BulletShapeKey&) const = default;
};

struct ColliderEntry {
    Collider* collider = nullptr;
    uint64_t serial = 0;
    int body = -1;            // slot of the body it moves with, -1: static
    bool isTrigger = false;
    int layer = 0;
    Transform* parentSeen = nullptr;
    bool built = false;
    bool inCompound = false;  // a solid collider of a body: a child of the body's compound
    bool warnedLayer = false;
    std::unique_ptr<btCollisionShape> shape;
    BulletShapeKey shapeKey;
    std::unique_ptr<btCollisionObject> object;  // static colliders and body triggers
    uint32_t shapeVersion = 0;
    mat4 matrix{1.0f};        // world matrix (static) or frame relative to the body, as synced
    Volume relVolume;         // volume in the body's frame (attached colliders)
    Volume volume;            // world volume the queries see
    vec3 velocity{0.0f};      // a static collider's motion over the last step
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool compoundDirty = true;
    uint32_t layerBits = 0;   // layers of its solid colliders
    bool hasWritten = false;
    vec3 writtenPos{0.0f};
    quat writtenRot{1, 0, 0, 0};
    vec3 kinematicPos{0.0f};
    bool hasMovePos = false, hasMoveRot = false;
    vec3 movePos{0.0f};
    quat moveRot{1, 0, 0, 0};
    vec3 preStepVelocity{0.0f};
};

enum class ContactEventKind : uint8_t { Enter, Stay, Exit };

// A touching pair of colliders; `a` has the lower serial. Points are seen from `a`: normals
// point from `b` towards `a`.
struct ContactPair {
    uint64_t serialA = 0, serialB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    int firstPoint = 0, pointCount = 0;
    vec3 velocityA{0.0f}, velocityB{0.0f};
};

struct ContactEvent {
    ContactEventKind kind;
    ContactPair pair;
};

struct RawContact {
    uint64_t serialA, serialB;
    uint32_t order;  // keeps Bullet's point order within a pair through the sort
    Collider* a;
    Collider* b;
    vec3 point;
    vec3 normal;  // from b towards a
    float separation;
};

class PairFilter;

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<PairFilter> filter;
    vec3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t layerCollides[LayerMask::kLayerCount];

    std::vector<ColliderEntry> colliders;
    std::vector<BodyEntry> bodies;
    bool attachmentsDirty = false;

    std::vector<RawContact> raw;
    std::vector<ContactPair> current, previous;
    std::vector<ContactEvent> events;
    std::vector<ContactPoint> points;  // contact points of pending events, seen from pair.a
    bool delivering = false;

    struct SweepCandidate {
        float entry;
        const btCollisionObject* object;
    };
    mutable std::vector<SweepCandidate> sweepCandidates;

    // World matrices of the colliders' ancestors during one sync pass: a segment's pieces share
    // their parent's matrix instead of each walking the hierarchy.
    struct MatrixSlot {
        const Transform* t = nullptr;
        uint32_t pass = 0;
        mat4 m{1.0f};
    };
    std::vector<MatrixSlot> matrixCache;
    uint32_t matrixPass = 0;
    void BeginMatrixPass();
    mat4 WorldMatrix(const Transform* t);
    mat4 AncestorMatrix(const Transform* t);

    // Layer and ownership checks shared by the broadphase filter and the event pass.
    bool LayersMeet(uint32_t bitsA, uint32_t bitsB) const;
    int BodyOf(const btCollisionObject* o) const;
    uint32_t LayerBitsOf(const btCollisionObject* o) const;
    Collider* ColliderAt(const btCollisionObject* o, int childIndex) const;
    static int SlotOf(const Collider* c) { return c->slot_; }
    static int BodySlotOf(const Rigidbody* rb) { return rb->slot_; }

    Rigidbody* FindBody(Collider* c) const;
    bool HasRoom(const Component* who) const;
    void AddObject(btCollisionObject* o);
    void RemoveObject(btCollisionObject* o);
    void Refilter(btCollisionObject* o);
    void Build(ColliderEntry& e);
    void Unbuild(ColliderEntry& e);
    void Sync(float dt);
    void SyncBody(BodyEntry& b, float dt);
    void SyncCollider(ColliderEntry& e, float dt);
    void RebuildCompound(BodyEntry& b);
    void ApplyBodyMode(BodyEntry& b);
    void WriteBack();
    void Gather();
    void QueueExitsOf(Collider* c);
    void Deliver(const ContactEvent& e, size_t index);
    void DeliverSide(ContactEventKind kind, const ContactPair& p, bool sideA);
    Rigidbody* AttachedBody(Collider* c) const;
    vec3 VelocityOf(const ColliderEntry& e) const;
    int ClampLayer(ColliderEntry& e, int layer);
    void ResolveAttachments();
    btTransform BodyPose(const BodyEntry& b) const;
};

// The sweep-and-prune broadphase has a fixed number of handles.
constexpr unsigned kMaxProxies = 16384;
// Objects beyond this distance from the origin share the broadphase's edge cells.
constexpr float kWorldExtent = 5000.0f;
constexpr size_t kMatrixCacheSize = 1024;  // a power of two

// This engine's bodies never fall asleep on their own, only when told to (Rigidbody::Sleep).
inline void WakeBody(btRigidBody* body) {
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->setDeactivationTime(0);
}

inline btVector3 LinearFactor(RigidbodyConstraints c) {
    return btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
}

inline btVector3 AngularFactor(RigidbodyConstraints c) {
    return btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
}

// Drag as a per-second decay: Bullet's damping d keeps (1 - d) of the velocity per second.
inline float DragToDamping(float drag) { return 1.0f - std::exp(-std::max(0.0f, drag)); }

inline btVector3 ToBt(const vec3& v) { return btVector3(v.x, v.y, v.z); }
inline vec3 FromBt(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline quat FromBt(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }

} // namespace engine
