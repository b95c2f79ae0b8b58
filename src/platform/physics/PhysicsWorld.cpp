/*
 * Runs the physics of a World on top of Bullet: it owns the Bullet objects, keeps the lists of
 * colliders and bodies, and drives each step. Attach hooks a PhysicsWorld into two frame phases.
 * In the first, Step syncs the scene into Bullet, simulates, writes poses back and gathers
 * contacts; in the second, DeliverEvents runs the queued contact events. Components and their
 * entries are tied by slot numbers: a component's slot is its index in the list, and removal fills
 * the gap with the last entry, so slots and references to entries don't stay valid across it.
 * Bullet objects lead back to components through user pointers, with the user index telling which
 * type is behind them.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>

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
        // BodyOf gives a body its own slot and a collider the slot of the body it hangs from, or
        // -1 without one. A body in slot 2 and its trigger thus both yield 2 and are kept apart,
        // while -1 on both sides means two static volumes.
        int ba = impl_.BodyOf(a), bb = impl_.BodyOf(b);
        if (ba < 0 && bb < 0) return false;
        if (ba == bb) return false;
        return impl_.LayersMeet(impl_.LayerBitsOf(a), impl_.LayerBitsOf(b));
    }

private:
    const PhysicsWorld::Impl& impl_;
};

namespace {

struct RegistryEntry {
    const World* world;
    PhysicsWorld* physics;
};

// A function-local static is created on first use, so it is ready whenever Attach or Get is first
// called. The entries are bare pointers; the PhysicsWorld destructor takes its own out.
std::vector<RegistryEntry>& Registry() {
    static std::vector<RegistryEntry> registry;
    return registry;
}

} // namespace

// The dispatcher, broadphase and solver must exist before the dynamics world, which only borrows
// them. The filter is installed before any object is added, so no pair can form under Bullet's
// default rule.
PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    // Sweep and prune: the track's pieces move together, so their sorted edges barely change
    // from step to step, where a tree broadphase re-tests every moved piece against the tree
    // (four times the cost of the whole step with 300 moving pieces).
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
    // Every layer meets every other, itself included, until IgnoreLayerCollision clears bits.
    for (auto& bits : layerCollides) bits = ~0u;
    colliders.reserve(512);
    raw.reserve(256);
    current.reserve(128);
    previous.reserve(128);
    events.reserve(128);
    points.reserve(256);
    matrixCache.resize(kMatrixCacheSize);
}

// Objects leave the dynamics world while it and they are still alive; then the Bullet parts go in
// the reverse of the order they were built, because the dynamics world uses the others without
// owning them.
PhysicsWorld::Impl::~Impl() {
    for (auto& b : bodies)
        if (b.body) dynamics->removeRigidBody(b.body.get());
    for (auto& e : colliders)
        if (e.object) dynamics->removeCollisionObject(e.object.get());
    // The pair cache lives on until the broadphase goes, so it is detached from the filter first.
    dynamics->getPairCache()->setOverlapFilterCallback(nullptr);
    colliders.clear();
    bodies.clear();
    dynamics.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

// Tells whether any layer in the first set may meet any in the second. For bits 1010 it checks
// layer 1, clears that bit, then checks layer 3. An empty set meets nothing, and the loop
// condition also keeps __builtin_ctz from a zero, for which it is undefined. One row per layer is
// enough because the matrix is kept symmetric.
bool PhysicsWorld::Impl::LayersMeet(uint32_t bitsA, uint32_t bitsB) const {
    while (bitsA) {
        int la = __builtin_ctz(bitsA);
        if (layerCollides[la] & bitsB) return true;
        bitsA &= bitsA - 1;
    }
    return false;
}

// The user index decides what the user pointer may be cast to, so both must be set before an
// object enters the world. An unregistered collider counts as having no body.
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

// A collider yields the one bit of its layer, a body the union over its compound's children. Zero
// means the object meets nothing, which is also the result for a body whose compound was rebuilt
// empty.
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

// Finds the collider behind a Bullet object. For a body the child index selects it; an index out
// of range is accepted only if there is a single child to mean. With three children, index -1
// gives null, so callers must check the result.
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

// Counts every collider and body as one handle. Solid colliders on a body share the body's handle,
// so the count errs on the high side. It has to be asked before a component is given its slot.
bool PhysicsWorld::Impl::HasRoom(const Component* who) const {
    // The sweep-and-prune broadphase has a fixed number of handles; past it Bullet would
    // corrupt memory rather than fail.
    if (colliders.size() + bodies.size() < kMaxProxies - 2) return true;
    LOGE("Physics") << "more than " << kMaxProxies - 2 << " colliders and bodies enabled; '" << who->gameObject()->name()
                    << "' stays out of the physics world";
    return false;
}

void PhysicsWorld::Impl::AddObject(btCollisionObject* o) {
    dynamics->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::RemoveObject(btCollisionObject* o) { dynamics->removeCollisionObject(o); }

void PhysicsWorld::Impl::Refilter(btCollisionObject* o) {
    // Bullet filters pairs only when they appear: going out and back in re-asks the filter.
    if (auto* body = btRigidBody::upcast(o)) {
        // Rigid bodies need their own pair of calls because the dynamics world keeps a separate
        // list of them beside the general list of objects.
        dynamics->removeRigidBody(body);
        dynamics->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    } else {
        RemoveObject(o);
        AddObject(o);
    }
}

// Calling this again for the same World returns the existing instance and adds no second pair of
// hooks, which would otherwise step the simulation twice per frame.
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

// The entries are still readable here, as the Impl is destroyed only after this body has run.
PhysicsWorld::~PhysicsWorld() {
    auto& reg = Registry();
    reg.erase(std::remove_if(reg.begin(), reg.end(), [this](const RegistryEntry& r) { return r.physics == this; }),
              reg.end());
    // Components still registered (only when objects outlive their World) forget this world.
    for (auto& e : impl_->colliders) {
        // With the slot at -1, a later RemoveCollider returns at once.
        e.collider->slot_ = -1;
        e.collider->physicsWorld_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        b.rb->slot_ = -1;
        b.rb->physicsWorld_ = nullptr;
    }
}

vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

// Setting gravity on the Bullet world doesn't reach the bodies, because they are flagged to ignore
// it, so each one that uses gravity is set by hand. Kinematic bodies are passed over;
// ApplyBodyMode gives them the current value if they turn dynamic.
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
    // Both rows are written to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 in row 3
    // and bit 3 in row 5. LayersMeet reads only one of the two.
    uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        impl_->layerCollides[layerA] &= ~bitB;
        impl_->layerCollides[layerB] &= ~bitA;
    } else {
        impl_->layerCollides[layerA] |= bitB;
        impl_->layerCollides[layerB] |= bitA;
    }
    // Pairs that already exist were allowed under the old matrix, so every object goes out and
    // back in. This makes the call costly with many colliders. Children of a compound are covered
    // by their body.
    for (auto& b : impl_->bodies) impl_->Refilter(b.body.get());
    for (auto& e : impl_->colliders)
        if (e.object) impl_->Refilter(e.object.get());
}

// Layers out of range are reported as not ignored. One row suffices because the matrix is
// symmetric.
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= LayerMask::kLayerCount || layerB < 0 || layerB >= LayerMask::kLayerCount) return false;
    return (impl_->layerCollides[layerA] & (1u << layerB)) == 0;
}

void PhysicsWorld::Step(float dt) {
    // Also turns away NaN.
    if (!(dt > 0)) return;
    if (!stepTimes_) {
        impl_->Sync(dt);
        // With a maximum of zero substeps Bullet advances by exactly dt in one step, without
        // splitting it or interpolating.
        impl_->dynamics->stepSimulation(dt, 0, dt);
        impl_->WriteBack();
        impl_->Gather();
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    auto t0 = Clock::now();
    impl_->Sync(dt);
    auto t1 = Clock::now();
    impl_->dynamics->stepSimulation(dt, 0, dt);
    auto t2 = Clock::now();
    // The write-back time includes Gather. Both branches must keep the same calls in the same
    // order; this one only adds the clock readings.
    impl_->WriteBack();
    impl_->Gather();
    auto t3 = Clock::now();
    stepTimes_->sync += seconds(t0, t1);
    stepTimes_->simulate += seconds(t1, t2);
    stepTimes_->writeBack += seconds(t2, t3);
    ++stepTimes_->steps;
}

void PhysicsWorld::DeliverEvents() {
    Impl& im = *impl_;
    // A handler that calls this again returns at once, and the outer loop goes on to deliver
    // whatever is queued.
    if (im.delivering) return;
    im.delivering = true;
    // Handlers may queue more events (exits of colliders they hide): they run in this pass.
    for (size_t i = 0; i < im.events.size(); ++i) {
        // Taken as a copy, because a handler that queues another event may make the vector
        // reallocate. For the same reason the loop uses an index and reads the size anew each
        // time.
        ContactEvent e = im.events[i];
        im.Deliver(e, i);
    }
    im.events.clear();
    im.points.clear();
    im.delivering = false;
}

// A sync without a step: queries then see transforms moved since the last one, and the zero dt
// keeps the jump from counting as speed.
void PhysicsWorld::SyncTransforms() { impl_->Sync(0.0f); }

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

// Registers a collider and builds its Bullet side at once; a second call does nothing. If there is
// no room, its slot stays -1 and later calls treat it as not registered. Appending can move the
// other entries in memory, so no reference to an entry may be held across this call.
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
    // Transforms may have moved since the last pass, and Build reads ancestor matrices from the
    // cache.
    im.BeginMatrixPass();
    im.Build(e);
}

// Exits are queued first, while the entry and its slot are still valid, and Unbuild follows before
// the entry is overwritten.
void PhysicsWorld::RemoveCollider(Collider* c) {
    Impl& im = *impl_;
    int s = c->slot_;
    if (s < 0 || c->physicsWorld_ != this) return;
    im.QueueExitsOf(c);
    im.Unbuild(im.colliders[static_cast<size_t>(s)]);
    size_t last = im.colliders.size() - 1;
    if (static_cast<size_t>(s) != last) {
        // The last entry fills the gap: removing slot 1 of five moves entry 4 to slot 1, and its
        // collider must be told the new number. The guard above avoids moving an entry onto
        // itself.
        im.colliders[static_cast<size_t>(s)] = std::move(im.colliders[last]);
        im.colliders[static_cast<size_t>(s)].collider->slot_ = s;
    }
    im.colliders.pop_back();
    c->slot_ = -1;
    c->physicsWorld_ = nullptr;
}

// Removes a collider and wipes every pointer to it from the queues. The removal must come first,
// because it may queue exits that name the collider. An event loses both sides of its pair, a
// contact point only the side that matches.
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

// Renews the Bullet side while the collider keeps its slot and no exits are queued, unlike
// removing and adding it again.
void PhysicsWorld::Rebuild(Collider* c) {
    if (c->slot_ < 0 || c->physicsWorld_ != this) return;
    ColliderEntry& e = impl_->colliders[static_cast<size_t>(c->slot_)];
    impl_->Unbuild(e);
    impl_->BeginMatrixPass();
    impl_->Build(e);
}

// Registers a body with an empty compound; its colliders join at the next Sync, which the dirty
// flag at the end asks for. Until then it has no shape to collide with.
void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->slot_ >= 0) return;
    Impl& im = *impl_;
    if (!im.HasRoom(rb)) return;
    rb->physicsWorld_ = this;
    rb->slot_ = static_cast<int>(im.bodies.size());
    im.bodies.emplace_back();
    BodyEntry& b = im.bodies.back();
    b.rb = rb;
    // The argument turns off the compound's internal bounding box tree.
    b.compound = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, b.compound.get(), btVector3(0, 0, 0));
    info.m_restitution = 0;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(rb);
    b.body->setUserIndex(kHandleBody);
    // Refilter adds the body to the world again, and Bullet would then give it the world's
    // gravity, even if it is set not to use any. The flag prevents that.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Transform* t = rb->transform();
    // Starting from the transform's own pose keeps the first SyncBody from seeing a move, and a
    // kinematic body from getting a false speed.
    b.writtenPos = b.kinematicPos = t->position();
    b.writtenRot = t->rotation();
    btTransform tr(ToBt(b.writtenRot), ToBt(b.writtenPos));
    b.body->setWorldTransform(tr);
    b.body->setInterpolationWorldTransform(tr);
    b.body->forceActivationState(rb->sleeping_ ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    im.ApplyBodyMode(b);
    if (!rb->isKinematic_) {
        // The product is per component, so an axis with factor 0 starts at rest: (3, -2, 1) times
        // (1, 0, 1) gives (3, 0, 1). It comes after ApplyBodyMode, which sets the mass and mode.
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
    // Velocity and sleep state go back into the component, where AddBody finds them if the body is
    // registered again.
    if (!rb->isKinematic_) {
        rb->velocity_ = FromBt(b.body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
    }
    rb->sleeping_ = b.body->getActivationState() == ISLAND_SLEEPING;
    // Must happen while the body still exists, since Unbuild takes shapes out of its compound. The
    // index is cleared because this slot may soon belong to another body. The colliders stay
    // registered and are built again at the next Sync.
    for (auto& e : im.colliders)
        if (e.body == s) {
            im.Unbuild(e);
            e.body = -1;
        }
    im.dynamics->removeRigidBody(b.body.get());
    size_t last = im.bodies.size() - 1;
    if (static_cast<size_t>(s) != last) {
        // Colliders refer to bodies by slot, so they are renumbered too: with three bodies,
        // removing slot 0 moves body 2 there, and every collider that held 2 now holds 0.
        im.bodies[static_cast<size_t>(s)] = std::move(im.bodies[last]);
        im.bodies[static_cast<size_t>(s)].rb->slot_ = s;
        for (auto& e : im.colliders)
            if (e.body == static_cast<int>(last)) e.body = s;
    }
    im.bodies.pop_back();
    rb->slot_ = -1;
    rb->physicsWorld_ = nullptr;
    // The colliders left behind may have another body further up, so attachments are looked up
    // again at the next Sync.
    im.attachmentsDirty = true;
}

} // namespace engine
