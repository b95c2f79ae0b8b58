// Keeping Bullet in step with the scene: each collider's Bullet shape and object, the
// bodies' compounds, moved transforms copied in before a step and the simulated poses of
// dynamic bodies copied out after it.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// The smallest half extent or radius handed to Bullet, so a collider scaled to zero still gets a
// shape with some thickness.
constexpr float kMinHalfExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;

// The pose carries no size: scale is already worked into the volume's extents, which go into the
// shape through KeyOf.
btTransform PoseOf(const Volume& v) {
    quat q = glm::quat_cast(v.axes);
    return btTransform(ToBt(glm::normalize(q)), ToBt(v.center));
}

// Reduces a volume to what its Bullet shape depends on. Position and rotation stay out, so a
// collider that only moves keeps its key and SyncCollider can keep its shape. Fields that don't
// belong to the kind are left at their defaults and can't make equal shapes look different.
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
        // Bullet takes the distance between the centres of a capsule's two caps. A half segment of
        // 0.5 gives 1.0 here, and with radius 0.3 the capsule is 1.6 long from tip to tip.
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
    // Both shapes of a pair carry the slack, so boxes 0.03 apart still overlap, since 2 * 0.02 =
    // 0.04 bridges the gap. Only the bounding box grows; the surface used for contacts stays as it
    // was.
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        Shape::getAabb(t, aabbMin, aabbMax);
        aabbMin -= btVector3(kAabbSlack, kAabbSlack, kAabbSlack);
        aabbMax += btVector3(kAabbSlack, kAabbSlack, kAabbSlack);
    }
};

// Builds the shape from the key alone, so equal keys mean interchangeable shapes. The caller owns
// the result and must keep it alive for as long as a collision object or compound points at it.
std::unique_ptr<btCollisionShape> MakeShape(const BulletShapeKey& k) {
    switch (k.kind) {
    case ColliderShapeKind::Box: {
        auto box = std::make_unique<Slack<btBoxShape>>(ToBt(k.half));
        // Bullet's box margin sits inside the box; thin boxes need a thinner one.
        float smallest = std::min(k.half.x, std::min(k.half.y, k.half.z));
        // A smallest half extent of 0.05 gives a margin of 0.01, while 1.0 would give 0.2 and is
        // held to 0.04. Setting the margin on a btBoxShape keeps the outer size and shrinks the
        // inner core.
        box->setMargin(std::min(kBoxMargin, smallest * 0.2f));
        return box;
    }
    case ColliderShapeKind::Sphere:
        return std::make_unique<Slack<btSphereShape>>(k.radius);
    case ColliderShapeKind::Capsule:
        // Bullet has a separate capsule type for X and Z; its plain capsule stands along Y and
        // serves every other axis value.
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
    // Scaling the rotation's columns equals rotation times scale, so the result is translation *
    // rotation * scale, applied to a point from right to left.
    return mat4(vec4(r[0] * s.x, 0.0f), vec4(r[1] * s.y, 0.0f), vec4(r[2] * s.z, 0.0f), vec4(t->localPosition(), 1.0f));
}

// A collider's frame relative to its body: the chain of local matrices below the body's
// object, under the body object's own scale (the body itself carries only position and
// rotation).
mat4 RelativeMatrix(const Transform* t, const Transform* bodyT) {
    // Each step up multiplies on the left: a collider under an arm under the body gives arm *
    // collider. When the collider sits on the body's own object the loop doesn't run and only the
    // body's scale remains.
    mat4 m(1.0f);
    for (const Transform* x = t; x && x != bodyT; x = x->parent()) m = LocalMatrix(x) * m;
    return glm::scale(mat4(1.0f), bodyT->lossyScale()) * m;
}

// Compares rotation and scale but not the fourth column, the translation. Exact equality is
// enough, because an unchanged transform yields the same numbers again.
bool SameBasis(const mat4& a, const mat4& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

} // namespace

// Climbs from the collider's own object towards the root and returns the nearest body registered
// with this world; bodies outside it are passed over. The casts over every component make it
// costly, so it is called on a build, a change of parent or a change in the set of bodies, not for
// every collider every step.
Rigidbody* PhysicsWorld::Impl::FindBody(Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->slot_ >= 0 && rb->physicsWorld_ == &owner) return rb;
        }
    return nullptr;
}

// The stored layer is later used as a shift count and as an index into the layer matrix, so it
// must never leave the valid range. The flag on the entry limits the warning to one, although this
// runs on every sync.
int PhysicsWorld::Impl::ClampLayer(ColliderEntry& e, int layer) {
    if (layer >= 0 && layer < LayerMask::kLayerCount) return layer;
    if (!e.warnedLayer) {
        e.warnedLayer = true;
        LOGW("Physics") << "object '" << e.collider->gameObject()->name() << "' has layer " << layer
                        << ", outside 0.." << LayerMask::kLayerCount - 1 << "; treated as Default";
    }
    return 0;
}

btTransform PhysicsWorld::Impl::BodyPose(const BodyEntry& b) const { return b.body->getWorldTransform(); }

// World matrix of an ancestor, remembered for the current pass in a small hash table. A lookup
// probes eight slots; a slot from an older pass counts as free. If all eight hold other transforms
// of this pass, the matrix is computed and simply not stored, so a crowded table costs time but
// never gives a wrong result.
mat4 PhysicsWorld::Impl::AncestorMatrix(const Transform* t) {
    size_t h = (reinterpret_cast<uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull;
    // Masking replaces a modulo, which holds only while the table size is a power of two.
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
    // The free slot was picked before the recursion, so an ancestor may have taken it meanwhile.
    // Overwriting it does no harm: the transform is stored with its matrix, and the lost one is
    // computed again when needed.
    if (free != kMatrixCacheSize) matrixCache[free] = {t, matrixPass, m};
    return m;
}

void PhysicsWorld::Impl::BeginMatrixPass() {
    // A new pass number empties the cache: transforms may have moved since the last pass.
    if (++matrixPass == 0) {
        // When the counter wraps, slots from long ago could match a coming pass number. They are
        // all reset to 0 and counting resumes at 1, so 0 never names a live pass.
        for (auto& slot : matrixCache) slot.pass = 0;
        matrixPass = 1;
    }
}

// Only ancestors go into the cache, since siblings share them: three hundred pieces under one
// segment compute the segment's matrix once. BeginMatrixPass must have run since transforms last
// moved, or the parent's matrix may be stale.
mat4 PhysicsWorld::Impl::WorldMatrix(const Transform* t) {
    const Transform* p = t->parent();
    return p ? AncestorMatrix(p) * LocalMatrix(t) : LocalMatrix(t);
}

// Creates the Bullet side of an entry that is new or has been through Unbuild, inside a matrix
// pass. A solid collider below a body becomes a child of that body's compound. Everything else
// gets its own collision object: static without a body, kinematic for a trigger that rides on one.
// The values recorded first are those SyncCollider later compares to detect changes.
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
        // The body's pose comes from Bullet, so the volume agrees with the simulated body even
        // where its transform differs.
        e.volume = e.relVolume.Moved(FromBt(bp.getOrigin()), FromBt(bp.getRotation()));
        shaped = e.relVolume;
    } else {
        e.matrix = WorldMatrix(t);
        e.volume = Volume::Make(e.matrix, desc);
        shaped = e.volume;
    }
    e.shapeKey = KeyOf(shaped);
    e.shape = MakeShape(e.shapeKey);
    // In a compound this pointer is the only way back from a child shape to its collider;
    // ColliderAt depends on it.
    e.shape->setUserPointer(c);
    e.velocity = vec3(0.0f);
    if (e.body >= 0 && !e.isTrigger) {
        e.inCompound = true;
        // The shape isn't added here. RebuildCompound collects it, so several colliders built in
        // one sync cost their body a single rebuild.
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
        // A sleeping object is skipped when Bullet refreshes bounding boxes, so static colliders
        // need updateSingleAabb whenever they move. A body's trigger stays active and is refreshed
        // in each step.
        e.object->forceActivationState(e.body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Adding comes last because the pair filter may be asked at once, and it reads the user
        // pointer and index as well as the entry's body and layer.
        AddObject(e.object.get());
    }
    e.built = true;
}

// Undoes Build. The object and the compound hold bare pointers to the shape, so both must let go
// before the shape is freed. The entry keeps its slot and its body index; Sync builds it again
// because `built` is false.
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

// Runs after bodies were added or removed and takes down each collider whose nearest body has
// changed. Building is left to the collider loop of the same Sync, and entries not yet built are
// skipped because Build looks up the body itself.
void PhysicsWorld::Impl::ResolveAttachments() {
    attachmentsDirty = false;
    for (auto& e : colliders) {
        if (!e.built) continue;
        Rigidbody* rb = FindBody(e.collider);
        int nb = rb ? rb->slot_ : -1;
        if (nb != e.body) Unbuild(e);
    }
}

// Carries the Rigidbody's settings over to Bullet and can be run again when they change. The sleep
// state is read first and put back last, so a change of mode doesn't wake a sleeping body.
void PhysicsWorld::Impl::ApplyBodyMode(BodyEntry& b) {
    btRigidBody* body = b.body.get();
    Rigidbody* rb = b.rb;
    bool sleeping = body->getActivationState() == ISLAND_SLEEPING;
    if (rb->isKinematic_) {
        body->setMassProps(0, btVector3(0, 0, 0));
        // Setting a mass of zero makes Bullet mark the body static, so the flags must be corrected
        // after it. A body left static wouldn't be handled as one that moves.
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // An empty compound has no usable bounds to compute inertia from. The zero left in place
        // makes Bullet treat the body as one that torque can't turn.
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(rb->mass_, inertia);
        body->setCollisionFlags(body->getCollisionFlags() &
                                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        body->setMassProps(rb->mass_, inertia);
        body->updateInertiaTensor();
        // Bullet stores gravity as a force worked out from the current mass, so this has to follow
        // setMassProps.
        body->setGravity(rb->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
    }
    body->setDamping(DragToDamping(rb->drag_), DragToDamping(rb->angularDrag_));
    body->setLinearFactor(LinearFactor(rb->constraints_));
    body->setAngularFactor(AngularFactor(rb->constraints_));
    body->forceActivationState(sleeping ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

// Empties the compound and refills it from the colliders attached to the body. The entries own the
// shapes, so removing a child frees nothing. Inertia is computed afresh for a dynamic body,
// because it depends on the children and their places.
void PhysicsWorld::Impl::RebuildCompound(BodyEntry& b) {
    btCompoundShape* cs = b.compound.get();
    while (cs->getNumChildShapes() > 0) cs->removeChildShapeByIndex(cs->getNumChildShapes() - 1);
    int slot = b.rb->slot_;
    uint32_t bits = 0;
    for (auto& e : colliders)
        if (e.body == slot && e.inCompound && e.shape) {
            cs->addChildShape(PoseOf(e.relVolume), e.shape.get());
            // The body stands for all its children in the pair filter: children on layers 0 and 3
            // give binary 1001.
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
        // Other layers can change which pairs are allowed, so the body leaves the world and comes
        // back. That drops its old pairs too, which the other branch has to do by itself.
        Refilter(b.body.get());
    } else if (b.body->getBroadphaseHandle()) {
        // The child algorithms of existing pairs point at the old children.
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), dispatcher.get());
        dynamics->updateSingleAabb(b.body.get());
    }
}

// Brings a body's pose into Bullet before a step. A pending move request wins over the transform,
// separately for position and rotation. Comparing with the pose last written tells a change made
// by the game from one the simulation itself put into the transform.
void PhysicsWorld::Impl::SyncBody(BodyEntry& b, float dt) {
    Rigidbody* rb = b.rb;
    Transform* t = rb->transform();
    btRigidBody* body = b.body.get();
    vec3 pos = b.hasMovePos ? b.movePos : t->position();
    quat rot = b.hasMoveRot ? b.moveRot : t->rotation();
    bool moved = pos != b.writtenPos || rot != b.writtenRot;
    if (rb->isKinematic_) {
        // A kinematic body has no simulated velocity, so it is taken from the distance covered:
        // 1.0 to 1.1 in 0.02 s gives 5 units per second. With dt of 0, as from SyncTransforms, it
        // is zero.
        b.preStepVelocity = dt > 0 ? (pos - b.kinematicPos) / dt : vec3(0.0f);
        if (moved) {
            body->setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
            if (body->getActivationState() == ISLAND_SLEEPING) WakeBody(body);
        }
        b.kinematicPos = pos;
    } else {
        if (moved || b.hasMovePos || b.hasMoveRot) {
            // The game moved the transform: teleport, keeping the velocity.
            btTransform tr(ToBt(rot), ToBt(pos));
            body->setWorldTransform(tr);
            body->setInterpolationWorldTransform(tr);
            if (body->getActivationState() == ISLAND_SLEEPING) WakeBody(body);
        }
        // Read now because the solver may change the velocity during the step.
        b.preStepVelocity = FromBt(body->getLinearVelocity());
    }
    b.writtenPos = pos;
    b.writtenRot = rot;
}

// Brings one built collider up to date by the cheapest route that fits. Changes that alter how it
// is attached end in a full rebuild and return; layer, pose and shape are then handled in turn.
// Everything is found by comparison with the values stored in the entry, so each branch must leave
// those current.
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
    // Turning the trigger flag can move a collider between a body's compound and an object of its
    // own, and also changes the object's flags, so it is built anew.
    if (c->isTrigger_ != e.isTrigger) {
        Unbuild(e);
        Build(e);
        return;
    }
    int layer = ClampLayer(e, c->gameObject()->layer);
    if (layer != e.layer) {
        e.layer = layer;
        if (e.object) Refilter(e.object.get());
        // A child has no filter entry of its own. Rebuilding the compound recomputes the body's
        // layer bits, and that in turn asks the filter again.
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
        // With the basis unchanged, the volume and its box just shift by the same offset. A shift
        // of 0.1 in a step of 0.02 s is recorded as a velocity of 5.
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
            // No box update is needed here: a body's trigger is kept active, so Bullet refreshes
            // its box in the step.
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
        // Must come before the volume is overwritten, since it measures from the old centre.
        e.velocity = dt > 0 ? (v.center - e.volume.center) / dt : vec3(0.0f);
        e.volume = v;
        shaped = &e.volume;
    }
    BulletShapeKey key = KeyOf(*shaped);
    // A turn or a move ends up here with the same key and keeps its Bullet shape; only a change of
    // size or kind builds a new one.
    if (!(key == e.shapeKey)) {
        auto ns = MakeShape(key);
        // The old shape must stay alive until the compound or object has let go of it. It is freed
        // only when `e.shape` is assigned below.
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
        // A dirty compound will be refilled with the new pose anyway. Otherwise the child is moved
        // in place, which spares the body a full rebuild.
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

// The order matters. Attachments are settled before anything uses them, bodies come before
// colliders because colliders on a body are placed by its Bullet pose, and compounds come last,
// when every child's shape, pose and layer is known. A dt of 0 is allowed and yields zero
// velocities for whatever was moved.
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
            if (state == ACTIVE_TAG || state == WANTS_DEACTIVATION) WakeBody(body);
            const btTransform& tr = body->getWorldTransform();
            vec3 pos = FromBt(tr.getOrigin());
            // Skipping an unchanged position leaves the transforms of resting bodies untouched.
            if (pos != b.writtenPos) t->SetPosition(pos);
            if (!HasConstraint(rb->constraints_, RigidbodyConstraints::FreezeRotation)) {
                quat rot = FromBt(tr.getRotation());
                // The absolute value is needed because q and -q are the same rotation. The dot
                // product is the cosine of half the angle, so turns below roughly a thousandth of
                // a radian aren't written. Slow turning isn't lost: the comparison is with the
                // last written rotation, so small turns add up until they pass the limit.
                if (std::fabs(glm::dot(rot, b.writtenRot)) < 1.0f - 1e-7f) t->SetRotation(rot);
            }
            // Read back from the transform instead of reusing the simulated values: passing
            // through a parent can round them, and SyncBody compares exactly. A mismatch would
            // look like a move by the game and teleport the body.
            b.writtenPos = t->position();
            b.writtenRot = t->rotation();
            dynamics->updateSingleAabb(body);
        } else {
            // Until now a requested move had reached only the Bullet body. The transform follows
            // after the step, and the stored pose with it, so the next sync doesn't count the move
            // again.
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
    // Without bodies nothing else is left to do, since the simulation moves no collider that isn't
    // attached to one.
    if (bodies.empty()) return;
    for (auto& e : colliders) {
        if (e.body < 0 || !e.built) continue;
        btTransform bp = BodyPose(bodies[static_cast<size_t>(e.body)]);
        // The step has moved the bodies, so the volumes of their colliders are placed again; rays
        // and overlaps read these.
        e.volume = e.relVolume.Moved(FromBt(bp.getOrigin()), FromBt(bp.getRotation()));
    }
}

} // namespace engine
