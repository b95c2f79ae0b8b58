/*
 * Computes UI layout on demand from anchors, pivot, size delta and the transform's local position;
 * no rectangle is cached. A query climbs the parent chain through ParentRect, then RectIn turns
 * the parent's size into this object's rectangle around its own pivot. Anchored positions are
 * derived from local positions, so changes to anchors, pivot or size run inside
 * KeepingAnchoredPositions, which rewrites the local positions afterwards.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiClone.h"

namespace engine {

namespace {
RectTransform* RectOf(Transform* t) { return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr; }
} // namespace

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = RectOf(gameObject()->transform()->parent())) return p->rect();
    return Rect{vec2(0.0f), kReferenceSize};
}

vec2 RectTransform::AnchorReference(const Rect& pr) const {
    vec2 lo = pr.min + pr.size() * anchorMin_;
    vec2 hi = pr.min + pr.size() * anchorMax_;
    // The pivot picks a point between the two anchor corners. With parent x 0..480, anchors 0.25
    // and 0.75 and pivot 0.5, that is 120 + 240 * 0.5 = 240.
    return lo + (hi - lo) * pivot_;
}

Rect RectTransform::RectIn(const Rect& pr) const {
    vec2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The pivot is the origin of this space, so width 100 with pivot 0.25 spans -25..75.
    return Rect{-pivot_ * size, (vec2(1.0f) - pivot_) * size};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

vec2 RectTransform::anchoredPosition() const {
    return vec2(gameObject()->transform()->localPosition()) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(vec2 p) {
    Transform* t = gameObject()->transform();
    vec2 lp = AnchorReference(ParentRect()) + p;
    t->SetLocalPosition(vec3(lp, t->localPosition().z));
}

// Both readings must be taken before change() runs: a new anchor or pivot moves this object's
// reference point, and a new pivot or size moves the rectangle its children are anchored to. Only
// direct children need restoring, since their own rectangles follow from the same formula.
template <typename F> void RectTransform::KeepingAnchoredPositions(F&& change) {
    vec2 own = anchoredPosition();
    std::vector<std::pair<RectTransform*, vec2>> kids;
    for (Transform* c : gameObject()->transform()->children())
        if (RectTransform* r = RectOf(c)) kids.emplace_back(r, r->anchoredPosition());
    change();
    SetAnchoredPosition(own);
    for (auto& [r, ap] : kids) r->SetAnchoredPosition(ap);
}

void RectTransform::SetAnchors(vec2 min, vec2 max) {
    KeepingAnchoredPositions([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(vec2 p) {
    KeepingAnchoredPositions([&] { pivot_ = p; });
}

void RectTransform::SetSizeDelta(vec2 s) {
    KeepingAnchoredPositions([&] { sizeDelta_ = s; });
}

void RectTransform::SetSize(vec2 size) {
    Rect pr = ParentRect();
    SetSizeDelta(size - pr.size() * (anchorMax_ - anchorMin_));
}

vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (vec2(1.0f) - pivot_); }

void RectTransform::SetOffsets(vec2 omin, vec2 omax) {
    vec2 sd = omax - omin;
    // Inverts offsetMin and offsetMax. Offsets 10 and -20 with pivot 0.5 give a size delta of -30
    // and an anchored position of 10 - 15 = -5.
    vec2 ap = omin + sd * pivot_;
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}

void RectTransform::Stretch(vec4 insets) {
    SetAnchors(vec2(0.0f), vec2(1.0f));
    SetOffsets(vec2(insets.x, insets.y), vec2(-insets.z, -insets.w));
}

std::array<vec2, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    mat4 m = gameObject()->transform()->LocalToWorldMatrix();
    auto at = [&](float x, float y) { return vec2(m * vec4(x, y, 0, 1)); };
    return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

Rect RectTransform::WorldRect() const {
    auto c = GetWorldCorners();
    // Starts from a real corner, since a zero rectangle would pull the origin into the bounds. All
    // four corners are compared because rotation can make any of them the extreme one.
    Rect r{c[0], c[0]};
    for (const vec2& p : c) {
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

vec2 RectTransform::WorldToLocal(vec2 world) const {
    return vec2(gameObject()->transform()->WorldToLocalMatrix() * vec4(world, 0, 1));
}

vec2 RectTransform::LocalToWorld(vec2 local) const {
    return vec2(gameObject()->transform()->LocalToWorldMatrix() * vec4(local, 0, 1));
}

Component* RectTransform::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine
