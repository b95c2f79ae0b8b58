/*
 * Pointer events only set the pressed flags, and Update turns those flags and the interactable
 * state into a tint and a scale that move towards their wanted values. The tint is pushed into the
 * target graphic's stateTint, while the scale is only stored for the drawing to read.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiClone.h"
#include "platform/ui/UiClone.h"

namespace engine {

void Selectable::RemapAfterClone(const UiCloneMap& map) { targetGraphic = map.Remap(targetGraphic); }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // The walk starts at the widget's own object, and a disabled group is passed over.
    for (const Transform* t = gameObject()->transform(); t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    pressedInside_ = true;
}

void Selectable::OnPointerMove(PointerEventData& e) { pressedInside_ = e.insidePressTarget; }

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    pressedInside_ = false;
}

void Selectable::ApplyLook(float t) {
    bool usable = IsInteractable();
    vec4 wantTint = !usable ? disabledColor : IsPressed() ? pressedColor : normalColor;
    float wantScale = usable && IsPressed() ? pressedScale : 1.0f;
    bool tint = transition == Transition::ColorTint || transition == Transition::ColorTintAndScale;
    bool squash = transition == Transition::Scale || transition == Transition::ColorTintAndScale;
    // Steps of `t` of the whole change: the look arrives in exactly fadeDuration.
    if (tint)
        for (int k = 0; k < 4; ++k) tint_[k] = Mathf::MoveTowards(tint_[k], wantTint[k], t);
    else
        tint_ = vec4(1.0f);
    // With pressedScale 0.94 the full range is 0.06, so t = 0.2 moves the scale by 0.012 and five
    // such steps finish it. The 0.001 floor keeps it moving when pressedScale is 1 or more.
    scale_ = squash ? Mathf::MoveTowards(scale_, wantScale, t * std::max(1.0f - pressedScale, 0.001f)) : 1.0f;
    if (targetGraphic) targetGraphic->stateTint = tint_;
}

// The step is so large that every value lands on its target at once.
void Selectable::SnapLook() { ApplyLook(1e6f); }

void Selectable::Update() {
    float dt = world().time().unscaledDeltaTime;
    // A zero duration takes the whole change in one step instead of dividing by zero.
    ApplyLook(fadeDuration > 0 ? dt / fadeDuration : 1.0f);
}

void Selectable::OnDisable() {
    pressed_ = false;
    pressedInside_ = false;
    SnapLook();
}

Component* Selectable::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine
