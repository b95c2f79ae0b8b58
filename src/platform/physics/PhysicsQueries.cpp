// The queries of PhysicsWorld. Rays and overlaps are exact tests against each collider's world
// volume, so they do not suffer Bullet's float trouble with long boxes (a 800-unit floor box
// misses a third of Bullet's ray tests). Sphere casts use Bullet's convex cast on the
// candidates the boxes leave.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

// Bullet sweeps need an end point; an unbounded cast stops this far out.
constexpr float kLongestSweep = 10000.0f;

// Passes an entry when bit `layer` of the mask is set: mask 5 (binary 101) admits layers 0 and 2
// but not 1. The cast to unsigned makes the shift bring in zeros even when the mask is negative.
// The shift count is valid because ClampLayer keeps every stored layer in range.
bool Wanted(const ColliderEntry& e, int layerMask, QueryTriggerInteraction triggers) {
    if (!((static_cast<uint32_t>(layerMask) >> e.layer) & 1u)) return false;
    return !(e.isTrigger && triggers == QueryTriggerInteraction::Ignore);
}

// Scales the direction to length one, so ray parameters further on are distances in world units.
// Written as a negated comparison, the test also rejects a NaN length. On failure `out` is left
// unset, so callers must return before using it.
bool UnitDirection(const vec3& direction, vec3& out) {
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    out = direction / len;
    return true;
}

} // namespace

bool PhysicsWorld::Raycast(const vec3& origin, const vec3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) const {
    vec3 d;
    // The negated comparison turns away NaN as well as negative distances; zero and infinity pass.
    if (!UnitDirection(direction, d) || !(maxDistance >= 0)) return false;
    const ColliderEntry* best = nullptr;
    float bestDistance = maxDistance;
    vec3 bestNormal(0.0f);
    for (const ColliderEntry& e : impl_->colliders) {
        if (!Wanted(e, layerMask, triggers)) continue;
        // Both tests get the nearest distance so far rather than the caller's limit, so the reach
        // shrinks with each hit and farther colliders drop out at the cheap box test.
        if (!e.volume.RayHitsAabb(origin, d, bestDistance)) continue;
        float t;
        vec3 n;
        if (!e.volume.Raycast(origin, d, bestDistance, t, n)) continue;
        // Slots are reshuffled when colliders are removed, so loop order means nothing. On equal
        // distances the lower serial wins: hits at 5.0 from serials 9 and then 4 leave 4 as the
        // result.
        if (best && (t > bestDistance || (t == bestDistance && e.serial > best->serial))) continue;
        best = &e;
        bestDistance = t;
        bestNormal = n;
    }
    if (!best) return false;
    if (hit) {
        hit->collider = best->collider;
        hit->distance = bestDistance;
        hit->point = origin + d * bestDistance;
        hit->normal = bestNormal;
    }
    return true;
}

int PhysicsWorld::RaycastAll(const vec3& origin, const vec3& direction, std::vector<RaycastHit>& out,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) const {
    // Cleared before the input checks, so a refused ray leaves an empty list and not the results
    // of an earlier call.
    out.clear();
    vec3 d;
    if (!UnitDirection(direction, d) || !(maxDistance >= 0)) return 0;
    for (const ColliderEntry& e : impl_->colliders) {
        if (!Wanted(e, layerMask, triggers)) continue;
        if (!e.volume.RayHitsAabb(origin, d, maxDistance)) continue;
        float t;
        vec3 n;
        if (!e.volume.Raycast(origin, d, maxDistance, t, n)) continue;
        out.push_back({e.collider, origin + d * t, n, t});
    }
    // Equal distances are ordered by serial, which makes the result independent of the slots the
    // colliders happen to occupy.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->serial() < b.collider->serial();
    });
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                                QueryTriggerInteraction triggers) const {
    out.clear();
    // A radius of zero is allowed and tests a single point; negative and NaN radii find nothing.
    if (!(radius >= 0)) return 0;
    vec3 lo = center - vec3(radius), hi = center + vec3(radius);
    for (const ColliderEntry& e : impl_->colliders) {
        if (!Wanted(e, layerMask, triggers)) continue;
        const Volume& v = e.volume;
        // Cheap rejection by the ball's bounding box. The comparisons are strict, so boxes that
        // merely touch still go on to the exact test.
        if (hi.x < v.aabbMin.x || lo.x > v.aabbMax.x || hi.y < v.aabbMin.y || lo.y > v.aabbMax.y ||
            hi.z < v.aabbMin.z || lo.z > v.aabbMax.z)
            continue;
        if (v.OverlapsSphere(center, radius)) out.push_back(e.collider);
    }
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    return static_cast<int>(out.size());
}

namespace {

// Keeps the nearest sweep hit on a wanted collider. Bullet reports compound children by index
// in the shape info, which leads to the collider.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    int layerMask;
    QueryTriggerInteraction triggers;
    vec3 origin;
    float radius;
    Collider* collider = nullptr;
    btVector3 point, normal;

    SweepCallback(const PhysicsWorld::Impl& i, int mask, QueryTriggerInteraction t, const vec3& o, float r)
        : impl(i), layerMask(mask), triggers(t), origin(o), radius(r) {}

    // Bullet calls this for each hit of a convex cast, and the returned fraction is the limit for
    // what follows. A refused hit therefore returns the current fraction unchanged, so it can't
    // hide a farther, valid one.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // The child index matters only for a body's compound. Without shape info it is -1, which
        // ColliderAt accepts for a plain collider object or a compound with a single child.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = impl.ColliderAt(r.m_hitCollisionObject, child);
        if (!c || !c->IsInPhysicsWorld()) return m_closestHitFraction;
        const ColliderEntry& e = impl.colliders[static_cast<size_t>(impl.SlotOf(c))];
        if (!Wanted(e, layerMask, triggers)) return m_closestHitFraction;
        // SphereCast lets a whole body through if any one of its children lies clear of the
        // starting ball, so the children the ball starts in have to be refused here, one by one.
        if (e.volume.OverlapsSphere(origin, radius)) return m_closestHitFraction;
        // The first accepted hit is taken whatever its fraction; after that a hit must be strictly
        // nearer to replace it.
        if (r.m_hitFraction >= m_closestHitFraction && collider) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

} // namespace

bool PhysicsWorld::SphereCast(const vec3& origin, float radius, const vec3& direction, RaycastHit* hit,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers) const {
    vec3 d;
    if (!UnitDirection(direction, d) || !(maxDistance >= 0) || !(radius > 0)) return false;
    const Impl& im = *impl_;
    // The cap also makes an infinite distance finite, which the end point below needs.
    float length = std::min(maxDistance, kLongestSweep);

    // Candidates by where the swept ball first reaches their box, nearest first, so the
    // costly convex casts stop as soon as a nearer hit is known.
    auto& candidates = im.sweepCandidates;
    // This scratch list lives in the Impl and is reused by every sphere cast, so two casts on the
    // same world must not run at the same time, even though the method is const.
    candidates.clear();
    auto consider = [&](const btCollisionObject* o, const vec3& lo, const vec3& hi) {
        Volume box;
        // Growing the box by the radius turns the moving ball into a ray. With a box from x = 5 to
        // 6 and radius 0.5, a ball starting at x = 0 enters at 4.5. The grown box has square
        // corners where the true reach is round, so the entry is never later than the real
        // contact.
        box.aabbMin = lo - vec3(radius);
        box.aabbMax = hi + vec3(radius);
        float entry;
        if (box.RayHitsAabb(origin, d, length, &entry)) candidates.push_back({entry, o});
    };
    // A volume the ball starts in is never reported, and Bullet's cast out of an overlap (EPA)
    // is the slowest case of all: leave such volumes out up front.
    for (const ColliderEntry& e : im.colliders)
        if (e.object && Wanted(e, layerMask, triggers) && !e.volume.OverlapsSphere(origin, radius))
            consider(e.object.get(), e.volume.aabbMin, e.volume.aabbMax);
    // A body is cast against as one compound. Layer and trigger rules aren't checked here, since
    // children may differ in layer; SweepCallback applies them to the child that was hit.
    for (const BodyEntry& b : im.bodies) {
        if (b.compound->getNumChildShapes() == 0) continue;
        bool anyOutside = false;
        for (const ColliderEntry& e : im.colliders)
            if (e.inCompound && e.body == Impl::BodySlotOf(b.rb) && !e.volume.OverlapsSphere(origin, radius)) anyOutside = true;
        if (!anyOutside) continue;
        btVector3 lo, hi;
        b.compound->getAabb(b.body->getWorldTransform(), lo, hi);
        consider(b.body.get(), FromBt(lo), FromBt(hi));
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Impl::SweepCandidate& a, const Impl::SweepCandidate& b) { return a.entry < b.entry; });

    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + d * length));
    SweepCallback cb(im, layerMask, triggers, origin, radius);
    for (const auto& c : candidates) {
        // Fractions are of the whole sweep: with length 20 and a hit at 0.25, the hit lies at 5,
        // so a candidate entered at 5.5 can't beat it. The list is sorted, so neither can those
        // after it.
        if (cb.collider && c.entry > cb.m_closestHitFraction * length) break;
        btCollisionWorld::objectQuerySingle(&sphere, from, to, const_cast<btCollisionObject*>(c.object),
                                            c.object->getCollisionShape(), c.object->getWorldTransform(), cb, 0);
    }
    if (!cb.collider) return false;
    if (hit) {
        hit->collider = cb.collider;
        hit->distance = cb.m_closestHitFraction * length;
        hit->point = FromBt(cb.point);
        vec3 n = FromBt(cb.normal);
        float nl = glm::length(n);
        // A normal of zero length can't be normalised; the reverse of the cast direction stands in
        // for it.
        hit->normal = nl > 0 ? n / nl : -d;
    }
    return true;
}

} // namespace engine
