#pragma once
// The full-screen area under all other UI that receives what nothing else takes: the run's
// swipe and tap surface. Press, hold (every frame while down, and at every move) and release
// report positions in screen pixels with the origin at the bottom left, as the input arrives.
// It only takes presses that no raycast target caught, wherever its canvas sorts.
#include "platform/core/Mathf.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class TouchArea : public UiBehaviour {
public:
    UiEvent<vec2> onPress;
    UiEvent<vec2> onHold;
    UiEvent<vec2> onRelease;
    Component* CloneInto(GameObject& copy) const override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Whether a reference-pixel point falls in the area (the whole screen unless resized).
    bool Contains(vec2 referencePoint);
};

} // namespace engine
