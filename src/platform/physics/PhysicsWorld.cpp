#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

// Decides which broadphase pairs Bullet keeps. Two static volumes never meet (the track's
// hundreds of overlapping pieces cost nothing), a body never meets its own triggers, and the
// layer matrix is honoured. Bullet's default group filter is replaced entirely: under it a
// kinematic body would not meet static colliders.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!a || !b) return false;
        int ba = impl_.BodyOf(a), bb = impl_.BodyOf(b);
        if (ba < 0 && bb < 0) return false;
        if (ba == bb) return false;
        return impl_.LayersMeet(impl_.LayerBitsOf(a), impl_.LayerBitsOf(b));
    }

private:
    const PhysicsWorld::Impl& impl_;
};

namespace {

constexpr float kMinHalfExtent = 1e-3f;
constexpr float kWorldExtent = 5000.0f;
constexpr unsigned kMaxProxies = 16384;
constexpr float kBoxMargin = 0.04f;

struct RegistryEntry {
    const World* world;
    PhysicsWorld* physics;
};

std::vector<RegistryEntry>& Registry() {
    static std::vector<RegistryEntry> registry;
    return registry;
}

btTransform PoseOf(const Volume& v) {
    quat q = glm::quat_cast(v.axes);
    return btTransform(ToBt(glm::normalize(q)), ToBt(v.center));
}

BulletShapeKey KeyOf(const Volume& v) {
    BulletShapeKey k;
    k.kind = v.kind;
    switch (v.kind) {
    case ColliderShapeKind::Box:
        k.half = glm::max(v.half, vec3(kMinHalfExtent));
        break;
    case ColliderShapeKind::Sphere:
        k.radius = std::max(v.radius, kMinHalfExtent);
        break;
    case ColliderShapeKind::Capsule:
        k.radius = std::max(v.radius, kMinHalfExtent);
        k.segment = v.halfSegment * 2.0f;
        k.axis = v.axis;
        break;
    }
    return k;
}

// Bullet's compound algorithm tests a body's child shapes against the other shape with bare
// bounding boxes and drops the pair the moment they stop overlapping. A body resting exactly
// on a floor then loses its contact every so often, falls one step and lands again (an exit
// and an enter the runner would take for walking off an edge). A little slack in every
// shape's box keeps resting contacts alive; contact points still need real proximity.
constexpr float kAabbSlack = 0.02f;

template <typename Shape> class Slack : public Shape {
public:
    using Shape::Shape;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        Shape::getAabb(t, aabbMin, aabbMax);
        aabbMin -= btVector3(kAabbSlack, kAabbSlack, kAabbSlack);
        aabbMax += btVector3(kAabbSlack, kAabbSlack, kAabbSlack);
    }
};

std::unique_ptr<btCollisionShape> MakeShape(const BulletShapeKey& k) {
    switch (k.kind) {
    case ColliderShapeKind::Box: {
        auto box = std::make_unique<Slack<btBoxShape>>(ToBt(k.half));
        // Bullet's box margin sits inside the box; thin boxes need a thinner one.
        float smallest = std::min(k.half.x, std::min(k.half.y, k.half.z));
        box->setMargin(std::min(kBoxMargin, smallest * 0.2f));
        return box;
    }
    case ColliderShapeKind::Sphere:
        return std::make_unique<Slack<btSphereShape>>(k.radius);
    case ColliderShapeKind::Capsule:
        if (k.axis == 0) return std::make_unique<Slack<btCapsuleShapeX>>(k.radius, k.segment);
        if (k.axis == 2) return std::make_unique<Slack<btCapsuleShapeZ>>(k.radius, k.segment);
        return std::make_unique<Slack<btCapsuleShape>>(k.radius, k.segment);
    }
    return std::make_unique<Slack<btSphereShape>>(k.radius);
}

// Translation, rotation and scale as one matrix, without the general products of
// Transform::LocalMatrix (this runs for every collider every step).
mat4 LocalMatrix(const Transform* t) {
    glm::mat3 r = glm::mat3_cast(t->localRotation());
    vec3 s = t->localScale();
    return mat4(vec4(r[0] * s.x, 0.0f), vec4(r[1] * s.y, 0.0f), vec4(r[2] * s.z, 0.0f), vec4(t->localPosition(), 1.0f));
}

// A collider's frame relative to its body: the chain of local matrices below the body's
// object, under the body object's own scale (the body itself carries only position and
// rotation).
mat4 RelativeMatrix(const Transform* t, const Transform* bodyT) {
    mat4 m(1.0f);
    for (const Transform* x = t; x && x != bodyT; x = x->parent()) m = LocalMatrix(x) * m;
    return glm::scale(mat4(1.0f), bodyT->lossyScale()) * m;
}

bool SameBasis(const mat4& a, const mat4& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

constexpr size_t kMatrixCacheSize = 1024;  // a power of two

void Wake(btRigidBody* body) {
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->setDeactivationTime(0);
}

btVector3 LinearFactor(RigidbodyConstraints c) {
    return btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
}

btVector3 AngularFactor(RigidbodyConstraints c) {
    return btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
}

// Drag as a per-second decay: Bullet's damping d keeps (1 - d) of the velocity per second.
float DragToDamping(float drag) { return 1.0f - std::exp(-std::max(0.0f, drag)); }

bool PairLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) { return a0 != a1 ? a0 < a1 : b0 < b1; }

} // namespace

// ---------------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<bt32BitAxisSweep3>(btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                                                     btVector3(kWorldExtent, kWorldExtent, kWorldExtent),
                                                     kMaxProxies, nullptr, true);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    dynamics->setGravity(ToBt(gravity));
    // Static volumes sleep and are updated by hand when their transform moves.
    dynamics->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>(*this);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    for (auto& bits : layerCollides) bits = ~0u;
    colliders.reserve(512);
    raw.reserve(256);
    current.reserve(128);
    previous.reserve(128);
    events.reserve(128);
    points.reserve(256);
    matrixCache.resize(kMatrixCacheSize);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b.body) dynamics->removeRigidBody(b.body.get());
    for (auto& e : colliders)
        if (e.object) dynamics->removeCollisionObject(e.object.get());
    dynamics->getPairCache()->setOverlapFilterCallback(nullptr);
    colliders.clear();
    bodies.clear();
    dynamics.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

bool PhysicsWorld::Impl::LayersMeet(uint32_t bitsA, uint32_t bitsB) const {
    while (bitsA) {
        int la = __builtin_ctz(bitsA);
        if (layerCollides[la] & bitsB) return true;
        bitsA &= bitsA - 1;
    }
    return false;
}

int PhysicsWorld::Impl::BodyOf(const btCollisionObject* o) const {
    switch (o->getUserIndex()) {
    case kHandleCollider: {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        return c->slot_ >= 0 ? colliders[static_cast<size_t>(c->slot_)].body : -1;
    }
    case kHandleBody:
        return static_cast<const Rigidbody*>(o->getUserPointer())->slot_;
    default:
        return -1;
    }
}

uint32_t PhysicsWorld::Impl::LayerBitsOf(const btCollisionObject* o) const {
    switch (o->getUserIndex()) {
    case kHandleCollider: {
        auto* c = static_cast<const Collider*>(o->getUserPointer());
        return c->slot_ >= 0 ? 1u << colliders[static_cast<size_t>(c->slot_)].layer : 0u;
    }
    case kHandleBody: {
        auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
        return rb->slot_ >= 0 ? bodies[static_cast<size_t>(rb->slot_)].layerBits : 0u;
    }
    default:
        return 0;
    }
}

Collider* PhysicsWorld::Impl::ColliderAt(const btCollisionObject* o, int childIndex) const {
    switch (o->getUserIndex()) {
    case kHandleCollider:
        return static_cast<Collider*>(o->getUserPointer());
    case kHandleBody: {
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape || !shape->isCompound()) return nullptr;
        auto* cs = static_cast<const btCompoundShape*>(shape);
        int n = cs->getNumChildShapes();
        if (childIndex < 0 || childIndex >= n) {
            if (n != 1) return nullptr;
            childIndex = 0;
        }
        return static_cast<Collider*>(cs->getChildShape(childIndex)->getUserPointer());
    }
    default:
        return nullptr;
    }
}

Rigidbody* PhysicsWorld::Impl::FindBody(Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->slot_ >= 0 && rb->physicsWorld_ == &owner) return rb;
        }
    return nullptr;
}

Rigidbody* PhysicsWorld::Impl::AttachedBody(Collider* c) const {
    if (c->slot_ >= 0) {
        int b = colliders[static_cast<size_t>(c->slot_)].body;
        return b >= 0 ? bodies[static_cast<size_t>(b)].rb : nullptr;
    }
    return c->attachedRigidbody();
}

vec3 PhysicsWorld::Impl::VelocityOf(const ColliderEntry& e) const {
    return e.body >= 0 ? bodies[static_cast<size_t>(e.body)].preStepVelocity : e.velocity;
}

int PhysicsWorld::Impl::ClampLayer(ColliderEntry& e, int layer) {
    if (layer >= 0 && layer < LayerMask::kLayerCount) return layer;
    if (!e.warnedLayer) {
        e.warnedLayer = true;
        LOGW("Physics") << "object '" << e.collider->gameObject()->name() << "' has layer " << layer
                        << ", outside 0.." << LayerMask::kLayerCount - 1 << "; treated as Default";
    }
    return 0;
}

void PhysicsWorld::Impl::AddObject(btCollisionObject* o) {
    dynamics->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::RemoveObject(btCollisionObject* o) { dynamics->removeCollisionObject(o); }

void PhysicsWorld::Impl::Refilter(btCollisionObject* o) {
    // Bullet filters pairs only when they appear: going out and back in re-asks the filter.
    if (auto* body = btRigidBody::upcast(o)) {
        dynamics->removeRigidBody(body);
        dynamics->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        RemoveObject(o);
        AddObject(o);
    }
}

mat4 PhysicsWorld::Impl::AncestorMatrix(const Transform* t) {
    size_t h = (reinterpret_cast<uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull;
    size_t mask = kMatrixCacheSize - 1;
    size_t free = kMatrixCacheSize;
    for (size_t i = 0; i < 8; ++i) {
        size_t slot = (h + i) & mask;
        MatrixSlot& s = matrixCache[slot];
        if (s.pass == matrixPass && s.t == t) return s.m;
        if (s.pass != matrixPass && free == kMatrixCacheSize) free = slot;
    }
    const Transform* p = t->parent();
    mat4 m = p ? AncestorMatrix(p) * LocalMatrix(t) : LocalMatrix(t);
    if (free != kMatrixCacheSize) matrixCache[free] = {t, matrixPass, m};
    return m;
}

void PhysicsWorld::Impl::BeginMatrixPass() {
    // A new pass number empties the cache: transforms may have moved since the last pass.
    if (++matrixPass == 0) {
        for (auto& slot : matrixCache) slot.pass = 0;
        matrixPass = 1;
    }
}

mat4 PhysicsWorld::Impl::WorldMatrix(const Transform* t) {
    const Transform* p = t->parent();
    return p ? AncestorMatrix(p) * LocalMatrix(t) : LocalMatrix(t);
}

btTransform PhysicsWorld::Impl::BodyPose(const BodyEntry& b) const { return b.body->getWorldTransform(); }

void PhysicsWorld::Impl::Build(ColliderEntry& e) {
    Collider* c = e.collider;
    Transform* t = c->transform();
    e.isTrigger = c->isTrigger_;
    e.layer = ClampLayer(e, c->gameObject()->layer);
    e.parentSeen = t->parent();
    e.shapeVersion = c->shapeVersion_;
    Rigidbody* rb = FindBody(c);
    e.body = rb ? rb->slot_ : -1;
    ColliderShape desc = c->shape();
    Volume shaped;
    if (e.body >= 0) {
        const BodyEntry& b = bodies[static_cast<size_t>(e.body)];
        e.matrix = RelativeMatrix(t, rb->transform());
        e.relVolume = Volume::Make(e.matrix, desc);
        btTransform bp = BodyPose(b);
        e.volume = e.relVolume.Moved(FromBt(bp.getOrigin()), FromBt(bp.getRotation()));
        shaped = e.relVolume;
    } else {
        e.matrix = WorldMatrix(t);
        e.volume = Volume::Make(e.matrix, desc);
        shaped = e.volume;
    }
    e.shapeKey = KeyOf(shaped);
    e.shape = MakeShape(e.shapeKey);
    e.shape->setUserPointer(c);
    e.velocity = vec3(0.0f);
    if (e.body >= 0 && !e.isTrigger) {
        e.inCompound = true;
        bodies[static_cast<size_t>(e.body)].compoundDirty = true;
    } else {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setUserPointer(c);
        e.object->setUserIndex(kHandleCollider);
        int flags = e.body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (e.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        e.object->setWorldTransform(PoseOf(e.volume));
        e.object->forceActivationState(e.body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        AddObject(e.object.get());
    }
    e.built = true;
}

void PhysicsWorld::Impl::Unbuild(ColliderEntry& e) {
    if (e.object) {
        RemoveObject(e.object.get());
        e.object.reset();
    }
    if (e.inCompound && e.body >= 0) {
        BodyEntry& b = bodies[static_cast<size_t>(e.body)];
        b.compound->removeChildShape(e.shape.get());
        b.compoundDirty = true;
    }
    e.inCompound = false;
    e.shape.reset();
    e.built = false;
}

void PhysicsWorld::Impl::ResolveAttachments() {
    attachmentsDirty = false;
    for (auto& e : colliders) {
        if (!e.built) continue;
        Rigidbody* rb = FindBody(e.collider);
        int nb = rb ? rb->slot_ : -1;
        if (nb != e.body) Unbuild(e);
    }
}

void PhysicsWorld::Impl::ApplyBodyMode(BodyEntry& b) {
    btRigidBody* body = b.body.get();
    Rigidbody* rb = b.rb;
    bool sleeping = body->getActivationState() == ISLAND_SLEEPING;
    if (rb->isKinematic_) {
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(rb->mass_, inertia);
        body->setCollisionFlags(body->getCollisionFlags() &
                                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        body->setMassProps(rb->mass_, inertia);
        body->updateInertiaTensor();
        body->setGravity(rb->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
    }
    body->setDamping(DragToDamping(rb->drag_), DragToDamping(rb->angularDrag_));
    body->setLinearFactor(LinearFactor(rb->constraints_));
    body->setAngularFactor(AngularFactor(rb->constraints_));
    body->forceActivationState(sleeping ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::RebuildCompound(BodyEntry& b) {
    btCompoundShape* cs = b.compound.get();
    while (cs->getNumChildShapes() > 0) cs->removeChildShapeByIndex(cs->getNumChildShapes() - 1);
    int slot = b.rb->slot_;
    uint32_t bits = 0;
    for (auto& e : colliders)
        if (e.body == slot && e.inCompound && e.shape) {
            cs->addChildShape(PoseOf(e.relVolume), e.shape.get());
            bits |= 1u << e.layer;
        }
    cs->recalculateLocalAabb();
    if (!b.rb->isKinematic_) {
        btVector3 inertia(0, 0, 0);
        if (cs->getNumChildShapes() > 0) cs->calculateLocalInertia(b.rb->mass_, inertia);
        b.body->setMassProps(b.rb->mass_, inertia);
        b.body->updateInertiaTensor();
        b.body->setGravity(b.rb->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
    }
    b.compoundDirty = false;
    if (bits != b.layerBits) {
        b.layerBits = bits;
        Refilter(b.body.get());
    } else if (b.body->getBroadphaseHandle()) {
        // The child algorithms of existing pairs point at the old children.
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), dispatcher.get());
        dynamics->updateSingleAabb(b.body.get());
    }
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b, float dt) {
    Rigidbody* rb = b.rb;
    Transform* t = rb->transform();
    btRigidBody* body = b.body.get();
    vec3 pos = b.hasMovePos ? b.movePos : t->position();
    quat rot = b.hasMoveRot ? b.moveRot : t->rotation();
    bool moved = pos != b.writtenPos || rot != b.writtenRot;
    if (rb->isKinematic_) {
        b.preStepVelocity = dt > 0 ? (pos - b.kinematicPos) / dt : vec3(0.0f);
        if (moved) {
            body->setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
            if (body->getActivationState() == ISLAND_SLEEPING) Wake(body);
        }
        b.kinematicPos = pos;
    } else {
        if (moved || b.hasMovePos || b.hasMoveRot) {
            // The game moved the transform: teleport, keeping the velocity.
            btTransform tr(ToBt(rot), ToBt(pos));
            body->setWorldTransform(tr);
            body->setInterpolationWorldTransform(tr);
            if (body->getActivationState() == ISLAND_SLEEPING) Wake(body);
        }
        b.preStepVelocity = FromBt(body->getLinearVelocity());
    }
    b.writtenPos = pos;
    b.writtenRot = rot;
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e, float dt) {
    Collider* c = e.collider;
    Transform* t = c->transform();
    if (t->parent() != e.parentSeen) {
        e.parentSeen = t->parent();
        Rigidbody* rb = FindBody(c);
        if ((rb ? rb->slot_ : -1) != e.body) {
            Unbuild(e);
            Build(e);
            return;
        }
    }
    if (c->isTrigger_ != e.isTrigger) {
        Unbuild(e);
        Build(e);
        return;
    }
    int layer = ClampLayer(e, c->gameObject()->layer);
    if (layer != e.layer) {
        e.layer = layer;
        if (e.object) Refilter(e.object.get());
        if (e.inCompound) bodies[static_cast<size_t>(e.body)].compoundDirty = true;
    }

    BodyEntry* b = e.body >= 0 ? &bodies[static_cast<size_t>(e.body)] : nullptr;
    mat4 m = b ? RelativeMatrix(t, b->rb->transform()) : WorldMatrix(t);
    bool reshaped = c->shapeVersion_ != e.shapeVersion;
    if (!reshaped && !b && e.object && SameBasis(m, e.matrix)) {
        // The common case on the track: a piece carried along by its segment, not turned or
        // resized. Only the origin moves.
        vec3 d = vec3(m[3]) - vec3(e.matrix[3]);
        e.matrix = m;
        if (d == vec3(0.0f)) {
            e.velocity = vec3(0.0f);
            return;
        }
        e.volume.center += d;
        e.volume.aabbMin += d;
        e.volume.aabbMax += d;
        e.velocity = dt > 0 ? d / dt : vec3(0.0f);
        e.object->getWorldTransform().setOrigin(ToBt(e.volume.center));
        dynamics->updateSingleAabb(e.object.get());
        return;
    }
    if (!reshaped && m == e.matrix) {
        if (!b) {
            e.velocity = vec3(0.0f);
        } else if (e.object) {
            // A body's trigger follows the body's pose of this step.
            btTransform bp = BodyPose(*b);
            e.volume = e.relVolume.Moved(FromBt(bp.getOrigin()), FromBt(bp.getRotation()));
            e.object->setWorldTransform(PoseOf(e.volume));
        }
        return;
    }
    e.matrix = m;
    e.shapeVersion = c->shapeVersion_;
    ColliderShape desc = c->shape();
    const Volume* shaped;
    if (b) {
        e.relVolume = Volume::Make(m, desc);
        btTransform bp = BodyPose(*b);
        e.volume = e.relVolume.Moved(FromBt(bp.getOrigin()), FromBt(bp.getRotation()));
        shaped = &e.relVolume;
    } else {
        Volume v = Volume::Make(m, desc);
        e.velocity = dt > 0 ? (v.center - e.volume.center) / dt : vec3(0.0f);
        e.volume = v;
        shaped = &e.volume;
    }
    BulletShapeKey key = KeyOf(*shaped);
    if (!(key == e.shapeKey)) {
        auto ns = MakeShape(key);
        ns->setUserPointer(c);
        if (e.inCompound) {
            b->compound->removeChildShape(e.shape.get());
            b->compoundDirty = true;
        } else if (e.object) {
            e.object->setCollisionShape(ns.get());
            if (e.object->getBroadphaseHandle())
                broadphase->getOverlappingPairCache()->cleanProxyFromPairs(e.object->getBroadphaseHandle(), dispatcher.get());
        }
        e.shape = std::move(ns);
        e.shapeKey = key;
    }
    if (e.inCompound) {
        if (!b->compoundDirty) {
            btCompoundShape* cs = b->compound.get();
            for (int i = 0; i < cs->getNumChildShapes(); ++i)
                if (cs->getChildShape(i) == e.shape.get()) {
                    cs->updateChildTransform(i, PoseOf(e.relVolume), true);
                    break;
                }
        }
    } else if (e.object) {
        e.object->setWorldTransform(PoseOf(e.volume));
        dynamics->updateSingleAabb(e.object.get());
    }
}

void PhysicsWorld::Impl::Sync(float dt) {
    BeginMatrixPass();
    if (attachmentsDirty) ResolveAttachments();
    for (auto& b : bodies) SyncBody(b, dt);
    for (auto& e : colliders) {
        if (!e.built)
            Build(e);
        else
            SyncCollider(e, dt);
    }
    for (auto& b : bodies)
        if (b.compoundDirty) RebuildCompound(b);
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& b : bodies) {
        Rigidbody* rb = b.rb;
        Transform* t = rb->transform();
        btRigidBody* body = b.body.get();
        if (!rb->isKinematic_) {
            // Bullet may wake a sleeping body into its own auto-sleeping states; this engine's
            // bodies sleep only when told to.
            int state = body->getActivationState();
            if (state == ACTIVE_TAG || state == WANTS_DEACTIVATION) Wake(body);
            const btTransform& tr = body->getWorldTransform();
            vec3 pos = FromBt(tr.getOrigin());
            if (pos != b.writtenPos) t->SetPosition(pos);
            if (!HasConstraint(rb->constraints_, RigidbodyConstraints::FreezeRotation)) {
                quat rot = FromBt(tr.getRotation());
                if (std::fabs(glm::dot(rot, b.writtenRot)) < 1.0f - 1e-7f) t->SetRotation(rot);
            }
            b.writtenPos = t->position();
            b.writtenRot = t->rotation();
            dynamics->updateSingleAabb(body);
        } else {
            if (b.hasMovePos) t->SetPosition(b.movePos);
            if (b.hasMoveRot) t->SetRotation(b.moveRot);
            if (b.hasMovePos || b.hasMoveRot) {
                b.writtenPos = t->position();
                b.writtenRot = t->rotation();
                b.kinematicPos = b.writtenPos;
            }
        }
        b.hasMovePos = b.hasMoveRot = false;
    }
    if (bodies.empty()) return;
    for (auto& e : colliders) {
        if (e.body < 0 || !e.built) continue;
        btTransform bp = BodyPose(bodies[static_cast<size_t>(e.body)]);
        e.volume = e.relVolume.Moved(FromBt(bp.getOrigin()), FromBt(bp.getRotation()));
    }
}

void PhysicsWorld::Impl::Gather() {
    raw.clear();
    uint32_t order = 0;
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderAt(o0, p.m_index0);
            Collider* c1 = ColliderAt(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1 || c0->slot_ < 0 || c1->slot_ < 0) continue;
            const ColliderEntry& e0 = colliders[static_cast<size_t>(c0->slot_)];
            const ColliderEntry& e1 = colliders[static_cast<size_t>(c1->slot_)];
            if (e0.body < 0 && e1.body < 0) continue;
            if (e0.body == e1.body) continue;
            if (!LayersMeet(1u << e0.layer, 1u << e1.layer)) continue;
            vec3 normal = FromBt(p.m_normalWorldOnB);
            vec3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            float sep = p.getDistance();
            if (e0.serial < e1.serial)
                raw.push_back({e0.serial, e1.serial, order++, c0, c1, point, normal, sep});
            else
                raw.push_back({e1.serial, e0.serial, order++, c1, c0, point, -normal, sep});
        }
    }
    std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
        if (x.serialA != y.serialA) return x.serialA < y.serialA;
        if (x.serialB != y.serialB) return x.serialB < y.serialB;
        return x.order < y.order;
    });

    current.clear();
    for (size_t i = 0; i < raw.size();) {
        const RawContact& first = raw[i];
        const ColliderEntry& ea = colliders[static_cast<size_t>(first.a->slot_)];
        const ColliderEntry& eb = colliders[static_cast<size_t>(first.b->slot_)];
        ContactPair pair;
        pair.serialA = first.serialA;
        pair.serialB = first.serialB;
        pair.a = first.a;
        pair.b = first.b;
        pair.trigger = ea.isTrigger || eb.isTrigger;
        pair.firstPoint = static_cast<int>(points.size());
        pair.velocityA = VelocityOf(ea);
        pair.velocityB = VelocityOf(eb);
        size_t j = i;
        for (; j < raw.size() && raw[j].serialA == first.serialA && raw[j].serialB == first.serialB; ++j) {
            if (pair.pointCount >= Collision::kMaxContacts) continue;
            points.push_back({raw[j].point, raw[j].normal, raw[j].separation, first.a, first.b});
            ++pair.pointCount;
        }
        current.push_back(pair);
        i = j;
    }

    // Both lists are sorted by serial pair; three merges keep all enters before all stays
    // before all exits.
    for (int pass = 0; pass < 3; ++pass) {
        size_t i = 0, j = 0;
        while (i < current.size() || j < previous.size()) {
            bool takeCurrent = j >= previous.size() ||
                               (i < current.size() && PairLess(current[i].serialA, current[i].serialB,
                                                               previous[j].serialA, previous[j].serialB));
            bool takePrevious = i >= current.size() ||
                                (j < previous.size() && PairLess(previous[j].serialA, previous[j].serialB,
                                                                 current[i].serialA, current[i].serialB));
            if (takeCurrent) {
                if (pass == 0) events.push_back({ContactEventKind::Enter, current[i]});
                ++i;
            } else if (takePrevious) {
                if (pass == 2) {
                    ContactPair gone = previous[j];
                    gone.pointCount = 0;
                    events.push_back({ContactEventKind::Exit, gone});
                }
                ++j;
            } else {
                // The same pair in both; a pair that turned from solid to trigger ends and
                // begins again as the other kind.
                if (current[i].trigger != previous[j].trigger) {
                    if (pass == 0) events.push_back({ContactEventKind::Enter, current[i]});
                    if (pass == 2) {
                        ContactPair gone = previous[j];
                        gone.pointCount = 0;
                        events.push_back({ContactEventKind::Exit, gone});
                    }
                } else if (pass == 1) {
                    events.push_back({ContactEventKind::Stay, current[i]});
                }
                ++i;
                ++j;
            }
        }
    }
    std::swap(previous, current);
}

void PhysicsWorld::Impl::QueueExitsOf(Collider* c) {
    size_t w = 0;
    for (size_t r = 0; r < previous.size(); ++r) {
        ContactPair& p = previous[r];
        if (p.a == c || p.b == c) {
            ContactPair gone = p;
            gone.pointCount = 0;
            events.push_back({ContactEventKind::Exit, gone});
        } else {
            previous[w++] = p;
        }
    }
    previous.resize(w);
}

void PhysicsWorld::Impl::DeliverSide(ContactEventKind kind, const ContactPair& p, bool sideA) {
    Collider* self = sideA ? p.a : p.b;
    Collider* other = sideA ? p.b : p.a;
    GameObject* receivers[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = AttachedBody(self))
        if (rb->gameObject() != receivers[0]) receivers[1] = rb->gameObject();

    if (p.trigger) {
        for (GameObject* go : receivers) {
            if (!go) continue;
            const auto& comps = go->components();
            for (size_t k = 0; k < comps.size(); ++k) {
                Component* comp = comps[k].get();
                if (!comp->isActiveAndEnabled()) continue;
                switch (kind) {
                case ContactEventKind::Enter: comp->OnTriggerEnter(other); break;
                case ContactEventKind::Stay: comp->OnTriggerStay(other); break;
                case ContactEventKind::Exit: comp->OnTriggerExit(other); break;
                }
            }
        }
        return;
    }

    Collision col;
    col.collider = other;
    col.gameObject = other->gameObject();
    col.transform = other->transform();
    col.rigidbody = AttachedBody(other);
    col.thisCollider = self;
    vec3 vSelf = sideA ? p.velocityA : p.velocityB;
    vec3 vOther = sideA ? p.velocityB : p.velocityA;
    col.relativeVelocity = vOther - vSelf;
    float sign = sideA ? 1.0f : -1.0f;
    col.contactCount = p.pointCount;
    for (int i = 0; i < p.pointCount; ++i) {
        const ContactPoint& src = points[static_cast<size_t>(p.firstPoint + i)];
        ContactPoint& dst = col.contacts[static_cast<size_t>(i)];
        dst.point = src.point;
        dst.normal = src.normal * sign;
        dst.separation = src.separation;
        dst.thisCollider = self;
        dst.otherCollider = other;
    }
    for (GameObject* go : receivers) {
        if (!go) continue;
        const auto& comps = go->components();
        for (size_t k = 0; k < comps.size(); ++k) {
            Component* comp = comps[k].get();
            if (!comp->isActiveAndEnabled()) continue;
            switch (kind) {
            case ContactEventKind::Enter: comp->OnCollisionEnter(col); break;
            case ContactEventKind::Stay: comp->OnCollisionStay(col); break;
            case ContactEventKind::Exit: comp->OnCollisionExit(col); break;
            }
        }
    }
}

void PhysicsWorld::Impl::Deliver(const ContactEvent& e, size_t index) {
    auto alive = [&] {
        const ContactPair& now = events[index].pair;
        if (!now.a || !now.b) return false;
        if (e.kind != ContactEventKind::Exit && (now.a->slot_ < 0 || now.b->slot_ < 0)) return false;
        return true;
    };
    if (!alive()) return;
    DeliverSide(e.kind, e.pair, true);
    // The first side's handlers may have hidden or destroyed either collider.
    if (!alive()) return;
    DeliverSide(e.kind, e.pair, false);
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Attach(World& world) {
    if (PhysicsWorld* existing = Get(world)) return *existing;
    std::shared_ptr<PhysicsWorld> pw(new PhysicsWorld(world));
    Registry().push_back({&world, pw.get()});
    // The two hooks own the physics world. The World drops its hooks only after destroying
    // every object, so the simulation outlives every collider and goes with its World.
    world.AddPhaseHook(FramePhase::PhysicsStep, [pw] { pw->Step(pw->world().time().fixedDeltaTime); });
    world.AddPhaseHook(FramePhase::PhysicsEvents, [pw] { pw->DeliverEvents(); });
    return *pw;
}

PhysicsWorld* PhysicsWorld::Get(const World& world) {
    for (const auto& r : Registry())
        if (r.world == &world) return r.physics;
    return nullptr;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(&world), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    auto& reg = Registry();
    reg.erase(std::remove_if(reg.begin(), reg.end(), [this](const RegistryEntry& r) { return r.physics == this; }),
              reg.end());
    // Components still registered (only when objects outlive their World) forget this world.
    for (auto& e : impl_->colliders) {
        e.collider->slot_ = -1;
        e.collider->physicsWorld_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        b.rb->slot_ = -1;
        b.rb->physicsWorld_ = nullptr;
    }
}

vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const vec3& g) {
    impl_->gravity = g;
    impl_->dynamics->setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (!b.rb->isKinematic_ && b.rb->useGravity_) b.body->setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= LayerMask::kLayerCount || layerB < 0 || layerB >= LayerMask::kLayerCount) {
        LOGW("Physics") << "IgnoreLayerCollision(" << layerA << ", " << layerB << "): layers are 0.."
                        << LayerMask::kLayerCount - 1 << "; ignored";
        return;
    }
    uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        impl_->layerCollides[layerA] &= ~bitB;
        impl_->layerCollides[layerB] &= ~bitA;
    } else {
        impl_->layerCollides[layerA] |= bitB;
        impl_->layerCollides[layerB] |= bitA;
    }
    for (auto& b : impl_->bodies) impl_->Refilter(b.body.get());
    for (auto& e : impl_->colliders)
        if (e.object) impl_->Refilter(e.object.get());
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LayerMask::kLayerCount || layerB < 0 || layerB >= LayerMask::kLayerCount) return false;
    return (impl_->layerCollides[layerA] & (1u << layerB)) == 0;
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    impl_->Sync(dt);
    impl_->dynamics->stepSimulation(dt, 0, dt);
    impl_->WriteBack();
    impl_->Gather();
}

void PhysicsWorld::DeliverEvents() {
    Impl& im = *impl_;
    if (im.delivering) return;
    im.delivering = true;
    // Handlers may queue more events (exits of colliders they hide): they run in this pass.
    for (size_t i = 0; i < im.events.size(); ++i) {
        ContactEvent e = im.events[i];
        im.Deliver(e, i);
    }
    im.events.clear();
    im.points.clear();
    im.delivering = false;
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(0.0f); }

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

bool PhysicsWorld::Impl::HasRoom(const Component* who) const {
    // The sweep-and-prune broadphase has a fixed number of handles; past it Bullet would
    // corrupt memory rather than fail.
    if (colliders.size() + bodies.size() < kMaxProxies - 2) return true;
    LOGE("Physics") << "more than " << kMaxProxies - 2 << " colliders and bodies enabled; '" << who->gameObject()->name()
                    << "' stays out of the physics world";
    return false;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->slot_ >= 0) return;
    Impl& im = *impl_;
    if (!im.HasRoom(c)) return;
    c->physicsWorld_ = this;
    c->slot_ = static_cast<int>(im.colliders.size());
    im.colliders.emplace_back();
    ColliderEntry& e = im.colliders.back();
    e.collider = c;
    e.serial = c->serial_;
    im.BeginMatrixPass();
    im.Build(e);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    Impl& im = *impl_;
    int s = c->slot_;
    if (s < 0 || c->physicsWorld_ != this) return;
    im.QueueExitsOf(c);
    im.Unbuild(im.colliders[static_cast<size_t>(s)]);
    size_t last = im.colliders.size() - 1;
    if (static_cast<size_t>(s) != last) {
        im.colliders[static_cast<size_t>(s)] = std::move(im.colliders[last]);
        im.colliders[static_cast<size_t>(s)].collider->slot_ = s;
    }
    im.colliders.pop_back();
    c->slot_ = -1;
    c->physicsWorld_ = nullptr;
}

void PhysicsWorld::ForgetCollider(Collider* c) {
    RemoveCollider(c);
    Impl& im = *impl_;
    for (auto& e : im.events)
        if (e.pair.a == c || e.pair.b == c) e.pair.a = e.pair.b = nullptr;
    for (auto& p : im.points) {
        if (p.thisCollider == c) p.thisCollider = nullptr;
        if (p.otherCollider == c) p.otherCollider = nullptr;
    }
}

void PhysicsWorld::Rebuild(Collider* c) {
    if (c->slot_ < 0 || c->physicsWorld_ != this) return;
    ColliderEntry& e = impl_->colliders[static_cast<size_t>(c->slot_)];
    impl_->Unbuild(e);
    impl_->BeginMatrixPass();
    impl_->Build(e);
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->slot_ >= 0) return;
    Impl& im = *impl_;
    if (!im.HasRoom(rb)) return;
    rb->physicsWorld_ = this;
    rb->slot_ = static_cast<int>(im.bodies.size());
    im.bodies.emplace_back();
    BodyEntry& b = im.bodies.back();
    b.rb = rb;
    b.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, b.compound.get(), btVector3(0, 0, 0));
    info.m_restitution = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(rb);
    b.body->setUserIndex(kHandleBody);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Transform* t = rb->transform();
    b.writtenPos = b.kinematicPos = t->position();
    b.writtenRot = t->rotation();
    btTransform tr(ToBt(b.writtenRot), ToBt(b.writtenPos));
    b.body->setWorldTransform(tr);
    b.body->setInterpolationWorldTransform(tr);
    b.body->forceActivationState(rb->sleeping_ ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    im.ApplyBodyMode(b);
    if (!rb->isKinematic_) {
        b.body->setLinearVelocity(ToBt(rb->velocity_) * LinearFactor(rb->constraints_));
        b.body->setAngularVelocity(ToBt(rb->angularVelocity_) * AngularFactor(rb->constraints_));
    }
    im.dynamics->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    im.attachmentsDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    Impl& im = *impl_;
    int s = rb->slot_;
    if (s < 0 || rb->physicsWorld_ != this) return;
    BodyEntry& b = im.bodies[static_cast<size_t>(s)];
    if (!rb->isKinematic_) {
        rb->velocity_ = FromBt(b.body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
    }
    rb->sleeping_ = b.body->getActivationState() == ISLAND_SLEEPING;
    for (auto& e : im.colliders)
        if (e.body == s) {
            im.Unbuild(e);
            e.body = -1;
        }
    im.dynamics->removeRigidBody(b.body.get());
    size_t last = im.bodies.size() - 1;
    if (static_cast<size_t>(s) != last) {
        im.bodies[static_cast<size_t>(s)] = std::move(im.bodies[last]);
        im.bodies[static_cast<size_t>(s)].rb->slot_ = s;
        for (auto& e : im.colliders)
            if (e.body == static_cast<int>(last)) e.body = s;
    }
    im.bodies.pop_back();
    rb->slot_ = -1;
    rb->physicsWorld_ = nullptr;
    im.attachmentsDirty = true;
}

} // namespace engine
