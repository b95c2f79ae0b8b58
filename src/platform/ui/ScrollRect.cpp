/*
 * Moves a content rectangle inside a viewport by writing its transform's local position. Drag
 * events place the content relative to where the drag began, and LateUpdate then applies spring or
 * inertia once the finger is up, or measures speed while it is down. Bounds and CalculateOffset
 * supply the shared geometry: how far the content must shift to cover the view again. Each
 * LateUpdate with content ends by pushing size and position to the scroll bars and reporting a
 * changed normalized position. Bars feed back through listeners that call SetAxis.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiClone.h"

namespace engine {
namespace {

// How far the content follows a finger that drags it past its end: less and less.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return over;
    // The result approaches viewSize but never reaches it. Dragging 100 past the end of an 800
    // view gives (1 - 1 / 1.06875) * 800, about 51.5.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

// A critically damped spring towards target (the usual game-engine formulation).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which keeps the spring stable for long frames.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Lands exactly on the target when the step would pass it, which also brings the velocity to
    // zero. The division needs a nonzero dt, which LateUpdate checks before calling.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

} // namespace

void ScrollRect::Awake() {
    RectTransform* view = View();
    if (!view->gameObject()->GetComponent<RectMask>()) view->gameObject()->AddComponent<RectMask>();
    prevPosition_ = ContentPosition();
}

// Copies settings and references only. Drag state and velocity start fresh, onValueChanged starts
// without the original's listeners, and the listener ids stay 0 because the registrations belong
// to the original; copying them would let this object's destructor remove those.
ScrollRect::ScrollRect(const ScrollRect& o)
    : UiBehaviour(o), PointerHandler(o), content(o.content), viewport(o.viewport), horizontal(o.horizontal), vertical(o.vertical),
      movementType(o.movementType), elasticity(o.elasticity), inertia(o.inertia), decelerationRate(o.decelerationRate),
      vBar_(o.vBar_), hBar_(o.hBar_) {}

void ScrollRect::RemapAfterClone(const UiCloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
    UiRef<Scrollbar> v = map.Remap(vBar_), h = map.Remap(hBar_);
    vBar_ = {};
    hBar_ = {};
    // Going through the setters registers listeners that point at this clone on the remapped bars.
    SetVerticalScrollbar(v.get());
    SetHorizontalScrollbar(h.get());
}

ScrollRect::~ScrollRect() {
    if (vBar_ && vBarListener_) vBar_->onValueChanged.RemoveListener(vBarListener_);
    if (hBar_ && hBarListener_) hBar_->onValueChanged.RemoveListener(hBarListener_);
}

RectTransform* ScrollRect::View() { return viewport ? viewport.get() : rectTransform(); }

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    if (vBar_ && vBarListener_) vBar_->onValueChanged.RemoveListener(vBarListener_);
    vBar_ = bar;
    vBarListener_ = 0;
    // The listener holds a UiRef and checks it on each call instead of capturing a raw this. It
    // also ignores changes made while UpdateScrollbars is writing to the bars, so they do not move
    // the content in return.
    UiRef<ScrollRect> self(this);
    if (bar) vBarListener_ = bar->onValueChanged.AddListener([self](float v) {
        if (ScrollRect* s = self.get(); s && !s->updatingBars_) s->SetAxis(1, v);
    });
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    if (hBar_ && hBarListener_) hBar_->onValueChanged.RemoveListener(hBarListener_);
    hBar_ = bar;
    hBarListener_ = 0;
    UiRef<ScrollRect> self(this);
    if (bar) hBarListener_ = bar->onValueChanged.AddListener([self](float v) {
        if (ScrollRect* s = self.get(); s && !s->updatingBars_) s->SetAxis(0, v);
    });
}

vec2 ScrollRect::ContentPosition() const {
    return content ? vec2(content->gameObject()->transform()->localPosition()) : vec2(0.0f);
}

void ScrollRect::SetContentPosition(vec2 p) {
    if (!content) return;
    Transform* t = content->gameObject()->transform();
    vec3 lp = t->localPosition();
    // A disabled axis keeps its current coordinate, so callers may pass a full position.
    if (!horizontal) p.x = lp.x;
    if (!vertical) p.y = lp.y;
    t->SetLocalPosition(vec3(p, lp.z));
}

void ScrollRect::Bounds(Rect& view, Rect& bounds) {
    RectTransform* v = View();
    view = v->rect();
    // Without content the bounds equal the view, which leaves no travel on either axis.
    bounds = view;
    if (!content) return;
    auto corners = content->GetWorldCorners();
    // Corners go through world space into the view's space, so the content's own pivot, scale and
    // rotation are accounted for.
    bounds = Rect{v->WorldToLocal(corners[0]), v->WorldToLocal(corners[0])};
    for (const vec2& c : corners) {
        vec2 l = v->WorldToLocal(c);
        bounds.min = glm::min(bounds.min, l);
        bounds.max = glm::max(bounds.max, l);
    }
    vec2 size = bounds.size(), viewSize = view.size();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = viewSize[axis] - size[axis];
        if (excess > 0) {
            // Short content: scroll as if it filled the view, aligned by its pivot.
            float pivot = content->pivot()[axis];
            // With height 300, view height 800 and pivot 1, the excess of 500 all goes below and
            // the top edge stays put. Padded this way, the bounds are at least as large as the
            // view, so one edge at most can show a gap.
            bounds.min[axis] -= excess * pivot;
            bounds.max[axis] += excess * (1 - pivot);
        }
    }
}

// Returns the correction to add after moving the content by delta so that no gap shows. If the
// content's top would be at 780 in a view ending at 800, offset.y is 20. Disabled axes and
// unrestricted movement give zero.
vec2 ScrollRect::CalculateOffset(vec2 delta) {
    vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect view, b;
    Bounds(view, b);
    vec2 mn = b.min + delta, mx = b.max + delta;
    if (horizontal) {
        if (mn.x > view.min.x) offset.x = view.min.x - mn.x;
        else if (mx.x < view.max.x) offset.x = view.max.x - mx.x;
    }
    if (vertical) {
        if (mx.y < view.max.y) offset.y = view.max.y - mx.y;
        else if (mn.y > view.min.y) offset.y = view.min.y - mn.y;
    }
    return offset;
}

// A press stops a glide at once, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    // Measured in the view's space, which stays still while the content moves under the finger.
    pointerStart_ = View()->WorldToLocal(e.position);
    contentStart_ = ContentPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    vec2 local = View()->WorldToLocal(e.position);
    // Recomputed from the drag's start each time, so the rubber-band shortening applied below does
    // not accumulate between events.
    vec2 pos = contentStart_ + (local - pointerStart_);
    vec2 offset = CalculateOffset(pos - ContentPosition());
    // Pins the content to its end, which is the final result for clamped movement. Elastic
    // movement then gives part of the overshoot back: an offset of -100 in an 800 view leaves the
    // content about 51.5 past the end.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Rect view, b;
        Bounds(view, b);
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width());
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height());
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = world().time().unscaledDeltaTime;
    vec2 offset = CalculateOffset(vec2(0.0f));
    if (!dragging_ && dt > 0 && (offset != vec2(0.0f) || velocity_ != vec2(0.0f))) {
        vec2 pos = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes over from inertia only on an axis that is out of bounds, so one
            // axis can pull back while the other glides. It begins with the current velocity, so a
            // fling past the end slows and returns smoothly.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                pos[axis] = SmoothDamp(pos[axis], pos[axis] + offset[axis], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half
                // a second keeps about 0.37 of the speed, however many frames it takes. Speeds
                // below 1 are cut to zero so the glide ends.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                pos[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        // Removes any overshoot inertia has just produced, before the position is written.
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - ContentPosition());
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        vec2 v = (ContentPosition() - prevPosition_) / dt;
        // Blends towards the measured speed, by about a sixth per frame at 60 frames per second,
        // so one uneven frame does not decide the speed at release.
        velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
    }
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    // Must follow the move above, as the next frame's drag speed is the difference from this
    // position.
    prevPosition_ = ContentPosition();
    UpdateScrollbars();
}

vec2 ScrollRect::normalizedPosition() {
    Rect view, b;
    Bounds(view, b);
    vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float travel = b.size()[axis] - view.size()[axis];
        // The share of the travel hidden below or left of the view: content 1200 in a view of 800
        // has travel 400, and 100 hidden gives 0.25. Past an end the value leaves 0..1. With
        // almost no travel the division is avoided and the result is 0 or 1.
        out[axis] = travel > 0.01f ? (view.min[axis] - b.min[axis]) / travel : (view.min[axis] > b.min[axis] ? 1.0f : 0.0f);
    }
    return out;
}

void ScrollRect::SetAxis(int axis, float value) {
    if (!content) return;
    Rect view, b;
    Bounds(view, b);
    float travel = b.size()[axis] - view.size()[axis];
    // The inverse of normalizedPosition: value 0.25 with travel 400 puts the content's lower edge
    // 100 below the view's.
    float wantMin = view.min[axis] - value * travel;
    vec2 pos = ContentPosition();
    pos[axis] += wantMin - b.min[axis];
    bool h = horizontal, v = vertical;
    horizontal = vertical = true;  // a set position applies whatever the drag axes are
    SetContentPosition(pos);
    horizontal = h;
    vertical = v;
    // Stops the glide, and the stored position keeps this jump from being read as drag speed.
    velocity_[axis] = 0;
    prevPosition_ = ContentPosition();
}

void ScrollRect::SetNormalizedPosition(vec2 p) {
    SetAxis(0, p.x);
    SetAxis(1, p.y);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }

void ScrollRect::UpdateScrollbars() {
    Rect view, b;
    Bounds(view, b);
    vec2 n = normalizedPosition();
    updatingBars_ = true;
    if (vBar_) {
        // The visible fraction, shortened by any overshoot: a view of 800 over content of 1600
        // gives 0.5, and an overshoot of 80 gives 720 / 1600 = 0.45.
        vBar_->SetSize(b.height() > 0 ? Mathf::Clamp01((view.height() - std::fabs(CalculateOffset(vec2(0.0f)).y)) / b.height()) : 1.0f);
        vBar_->SetValueWithoutNotify(n.y);
    }
    if (hBar_) {
        hBar_->SetSize(b.width() > 0 ? Mathf::Clamp01((view.width() - std::fabs(CalculateOffset(vec2(0.0f)).x)) / b.width()) : 1.0f);
        hBar_->SetValueWithoutNotify(n.x);
    }
    updatingBars_ = false;
    // The last value starts at -1 on both axes, so the first update reports a position even when
    // the content rests at 0.
    if (n != lastNormalized_) {
        lastNormalized_ = n;
        onValueChanged.Invoke(n);
    }
}

Component* ScrollRect::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine
