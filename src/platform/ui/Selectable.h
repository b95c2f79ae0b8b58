#pragma once
// Base of the widgets the player presses. It owns the pressed and disabled looks: a tint of
// the target graphic and a slight squash of the whole widget while held, eased in unscaled
// time so they also work in a paused game. A widget under a non-interactable canvas group
// looks disabled and ignores the pointer, but still blocks what is under it.
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class Selectable : public UiBehaviour, public PointerHandler {
public:
    enum class Transition { None, ColorTint, Scale, ColorTintAndScale };

    UiKind uiKind() const override { return UiKind::Selectable; }
    Component* CloneInto(GameObject& copy) const override;

    UiRef<Graphic> targetGraphic;  // the graphic on the same object when not set
    Transition transition = Transition::ColorTintAndScale;
    vec4 normalColor{1.0f};
    vec4 pressedColor{0.82f, 0.82f, 0.82f, 1.0f};
    vec4 disabledColor{0.7f, 0.7f, 0.7f, 0.55f};
    float pressedScale = 0.94f;
    float fadeDuration = 0.08f;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_ && pressedInside_; }
    // The squash the drawing applies around the widget's centre.
    float visualScale() const { return scale_; }

    bool WantsPress() const override { return true; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerMove(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void RemapAfterClone(const UiCloneMap& map) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

protected:
    // Jumps to the look of the current state (no easing).
    void SnapLook();

private:
    void ApplyLook(float t);
    bool interactable_ = true;
    bool pressed_ = false;
    bool pressedInside_ = false;
    vec4 tint_{1.0f};
    float scale_ = 1;
};

} // namespace engine
