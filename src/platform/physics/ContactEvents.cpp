// Contact bookkeeping: after each step Bullet's manifolds become touching collider pairs,
// which are compared with the pairs of the step before and delivered as enter/stay/exit calls
// to the components of the objects involved.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Orders pairs by the first serial, then the second: (2, 9) comes before (3, 1). It must agree
// with the sort in Gather, or the merge there would miss equal pairs.
bool PairLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) { return a0 != a1 ? a0 < a1 : b0 < b1; }

} // namespace

// For a collider in the world the entry's body index decides, and -1 gives nullptr without a
// search up the hierarchy. Only a collider without a slot, as in an exit after it left, takes the
// slower lookup.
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

// Filters Bullet's contact points into raw, sorts them so that each collider pair forms one run,
// folds the runs into current, then compares current with previous to queue events. It appends to
// points and events without clearing them.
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
            // A manifold can hold points for shapes that are near but still apart, so its
            // existence alone does not mean touching.
            if (p.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderAt(o0, p.m_index0);
            Collider* c1 = ColliderAt(o1, p.m_index1);
            // The slots index colliders just below, so a collider that has left the world must be
            // dropped first.
            if (!c0 || !c1 || c0 == c1 || c0->slot_ < 0 || c1->slot_ < 0) continue;
            const ColliderEntry& e0 = colliders[static_cast<size_t>(c0->slot_)];
            const ColliderEntry& e1 = colliders[static_cast<size_t>(c1->slot_)];
            // Two colliders without a body produce no events. Past this line, equal body indices
            // mean two parts of one body, which the next check drops.
            if (e0.body < 0 && e1.body < 0) continue;
            if (e0.body == e1.body) continue;
            if (!LayersMeet(1u << e0.layer, 1u << e1.layer)) continue;
            // Bullet's normal points from its second object towards its first, that is, from c1
            // towards c0.
            vec3 normal = FromBt(p.m_normalWorldOnB);
            vec3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            float sep = p.getDistance();
            // The lower serial becomes side a, so a pair has the same key in every step whichever
            // way round Bullet lists it. Swapping the sides negates the normal, which keeps it
            // pointing towards a.
            if (e0.serial < e1.serial)
                raw.push_back({e0.serial, e1.serial, order++, c0, c1, point, normal, sep});
            else
                raw.push_back({e1.serial, e0.serial, order++, c1, c0, point, -normal, sep});
        }
    }
    // std::sort is not stable; the order field breaks ties so that points of one pair stay in the
    // order Bullet gave them.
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
        // An index rather than a pointer, because points may reallocate as later pairs are added.
        pair.firstPoint = static_cast<int>(points.size());
        pair.velocityA = VelocityOf(ea);
        pair.velocityB = VelocityOf(eb);
        size_t j = i;
        for (; j < raw.size() && raw[j].serialA == first.serialA && raw[j].serialB == first.serialB; ++j) {
            // Surplus points are skipped without leaving the loop, since j must reach the end of
            // the run: with 10 points, 8 are stored and j still advances by 10. Stopping early
            // would start a second pair with the same key.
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
        // With current {(1,2), (1,5)} and previous {(1,2), (2,3)}, pass 0 queues Enter for (1,5),
        // pass 1 Stay for (1,2) and pass 2 Exit for (2,3).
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
                    // firstPoint dates from an earlier gather, so a zero count keeps DeliverSide
                    // from reading points through it.
                    gone.pointCount = 0;
                    events.push_back({ContactEventKind::Exit, gone});
                }
                ++j;
            } else {
                // The same pair in both; a pair that turned from solid to trigger ends and
                // begins again as the other kind.
                if (current[i].trigger != previous[j].trigger) {
                    // The new kind's Enter goes out in pass 0 and the old kind's Exit in pass 2,
                    // so a handler sees the beginning before the end.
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
    // This step's pairs become the next comparison's baseline; the old list is cleared and its
    // storage reused at the next gather.
    std::swap(previous, current);
}

// Ends every pair involving c and compacts previous in place. Removing the pairs stops Gather from
// queuing a second Exit for them, and keeping the rest in order preserves the sorting its merge
// relies on.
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
    // The collider's own object hears first, then its body's object. The second slot stays null
    // when both are the same object, so no component is called twice.
    GameObject* receivers[2] = {self->gameObject(), nullptr};
    if (Rigidbody* rb = AttachedBody(self))
        if (rb->gameObject() != receivers[0]) receivers[1] = rb->gameObject();

    if (p.trigger) {
        for (GameObject* go : receivers) {
            if (!go) continue;
            const auto& comps = go->components();
            // Size and element are read afresh on each turn because a handler may add components.
            // The enabled check also happens just before each call, so a component switched off by
            // an earlier handler is passed over.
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
    // A body falling at (0, -5, 0) onto still ground gets (0, 5, 0), and the ground's side gets
    // (0, -5, 0).
    col.relativeVelocity = vOther - vSelf;
    // Stored normals point towards side a, so side b needs them reversed: (0, 1, 0) for a runner
    // as a becomes (0, -1, 0) for the floor as b.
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
    // Looks at the queue entry again instead of e, so a collider pointer nulled there while
    // handlers run is noticed. Enter and Stay also need both colliders in the world; Exit does
    // not, because leaving the world is itself a reason for one.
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

} // namespace engine
