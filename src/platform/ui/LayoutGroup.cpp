/*
 * Walks the children once per late update, moving a cursor along the axis and pinning each shown
 * child to it. Place writes only values that differ, so a settled layout calls no setters. The
 * cursor's final position then gives the length of the group's own rectangle if it follows its
 * content.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiClone.h"

namespace engine {

Component* LayoutGroup::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

namespace {

// Offsets and size deltas are relative to the anchors and pivot, so those are set first.
void Place(RectTransform* r, vec2 amin, vec2 amax, vec2 pivot, vec2 sizeDelta, vec2 pos) {
    if (r->anchorMin() != amin || r->anchorMax() != amax) r->SetAnchors(amin, amax);
    if (r->pivot() != pivot) r->SetPivot(pivot);
    if (r->sizeDelta() != sizeDelta) r->SetSizeDelta(sizeDelta);
    if (r->anchoredPosition() != pos) r->SetAnchoredPosition(pos);
}

} // namespace

void LayoutGroup::Rebuild() {
    RectTransform* self = rectTransform();
    bool vertical = axis == Axis::Vertical;
    // Top padding 10, spacing 4 and heights 30 and 20 put the children at -10 and -44 and leave
    // the cursor at 64.
    float cursor = vertical ? padding.w : padding.x;
    int shown = 0;
    for (Transform* t : gameObject()->transform()->children()) {
        GameObject* child = t->gameObject();
        if (!child->activeSelf() || child->IsDestroyed()) continue;
        RectTransform* r = child->GetComponent<RectTransform>();
        if (!r) continue;
        // Spacing goes only between shown children; a hidden one leaves no gap.
        if (shown++ > 0) cursor += spacing;
        Rect rr = r->rect();
        if (vertical) {
            float h = rr.height();
            // Left 20 and right 10 make a stretched child 30 narrower than the group and shift its
            // centre 5 to the right.
            if (stretchAcross)
                Place(r, {0, 1}, {1, 1}, {0.5f, 1}, {-(padding.x + padding.z), h}, {(padding.x - padding.z) / 2, -cursor});
            else
                Place(r, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {rr.width(), h}, {(padding.x - padding.z) / 2, -cursor});
            cursor += h;
        } else {
            float w = rr.width();
            if (stretchAcross)
                Place(r, {0, 0}, {0, 1}, {0, 0.5f}, {w, -(padding.y + padding.w)}, {cursor, (padding.y - padding.w) / 2});
            else
                Place(r, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {w, rr.height()}, {cursor, (padding.y - padding.w) / 2});
            cursor += w;
        }
    }
    if (!fitContent) return;
    float length = cursor + (vertical ? padding.y : padding.z);
    Rect own = self->rect();
    vec2 size = vertical ? vec2(own.width(), length) : vec2(length, own.height());
    // The tolerance keeps rounding noise from resizing the group each frame.
    if (glm::length(size - own.size()) > 0.01f) self->SetSize(size);
}

} // namespace engine
