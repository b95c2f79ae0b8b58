/*
 * Maps between a value in 0..1 and a handle placed by its anchors within its parent, the track.
 * Pointer events go through ValueAt to Set, which clamps, stores, moves the handle and optionally
 * notifies. UpdateHandle does the reverse mapping, and both directions account for the handle's
 * length and for reversed bars.
 */
#include "platform/ui/Scrollbar.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiClone.h"

namespace engine {

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateHandle();
}

void Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    // An unchanged value neither moves the handle nor notifies, so a listener that writes the same
    // value back does not loop.
    if (v == value_) return;
    value_ = v;
    UpdateHandle();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateHandle() {
    if (!handleRect) return;
    // The handle's start covers only the track left free by its length: value 0.25 with size 0.2
    // starts at 0.2, or at 1 - 0.2 - 0.2 = 0.6 when reversed.
    float start = value_ * (1 - size_);
    if (Reversed()) start = 1 - size_ - start;
    vec2 mn = handleRect->anchorMin(), mx = handleRect->anchorMax();
    int axis = Vertical() ? 1 : 0;
    mn[axis] = start;
    mx[axis] = start + size_;
    mn[1 - axis] = 0;
    mx[1 - axis] = 1;
    if (mn != handleRect->anchorMin() || mx != handleRect->anchorMax()) {
        handleRect->SetAnchors(mn, mx);
        // SetAnchors keeps size delta and anchored position, so both are zeroed to make the handle
        // fill its anchor span exactly.
        handleRect->SetSizeDelta(vec2(0.0f));
        handleRect->SetAnchoredPosition(vec2(0.0f));
    }
}

float Scrollbar::ValueAt(vec2 p, float grab) const {
    if (!handleRect) return value_;
    Transform* area = handleRect->gameObject()->transform()->parent();
    RectTransform* track = area ? area->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!track) return value_;
    int axis = Vertical() ? 1 : 0;
    Rect r = track->rect();
    float along = (track->WorldToLocal(p)[axis] - r.min[axis]) / std::max(r.size()[axis], 1.0f);
    float travel = 1 - size_;
    // A handle as long as the track cannot move, and dividing by its travel would fail.
    if (travel <= 0) return value_;
    // Converts the finger's place to the handle's start, then to a share of the travel: 0.5 with
    // no grab and size 0.2 gives 0.4 / 0.8 = 0.5. The result may leave 0..1; Set clamps it.
    float v = (along - grab - size_ / 2) / travel;
    return Reversed() ? 1 - v : v;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable() || !handleRect) return;
    grab_ = 0;
    if (handleRect->ContainsWorldPoint(e.position)) {
        // Grabbed the handle: keep the grip where the finger is.
        Transform* area = handleRect->gameObject()->transform()->parent();
        RectTransform* track = area ? area->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (track) {
            int axis = Vertical() ? 1 : 0;
            Rect r = track->rect();
            float along = (track->WorldToLocal(e.position)[axis] - r.min[axis]) / std::max(r.size()[axis], 1.0f);
            float start = value_ * (1 - size_);
            if (Reversed()) start = 1 - size_ - start;
            // With the handle's centre at 0.5 and the finger at 0.55, grab_ is 0.05. ValueAt
            // subtracts it during the drag, so the handle does not jump to centre itself on the
            // finger.
            grab_ = along - (start + size_ / 2);
        }
        return;
    }
    SetValue(ValueAt(e.position, 0));
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    SetValue(ValueAt(e.position, grab_));
}

// Picks up direct writes to the public direction and handleRect fields, which have no setter to
// move the handle.
void Scrollbar::LateUpdate() { UpdateHandle(); }

void Scrollbar::RemapAfterClone(const UiCloneMap& map) {
    Selectable::RemapAfterClone(map);
    handleRect = map.Remap(handleRect);
}

Component* Scrollbar::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine
