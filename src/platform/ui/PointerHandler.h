#pragma once
// What a UI component implements to receive the pointer. The event system finds, from the
// topmost object under a press upwards, the first component that wants presses and the first
// that wants drags (a button inside a scroll list gets the press, the list the drag). Only
// UiBehaviour components are asked.
#include "platform/core/Mathf.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    vec2 position{0.0f};        // reference pixels
    vec2 screenPosition{0.0f};  // screen pixels, origin bottom left
    vec2 pressPosition{0.0f};   // reference pixels
    vec2 delta{0.0f};           // since the previous event of this pointer, reference pixels
    bool dragging = false;
    bool eligibleForClick = true;
    bool insidePressTarget = true;  // the pointer is still over the pressed object
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool WantsPress() const { return false; }
    virtual bool WantsDrag() const { return false; }

    virtual void OnPointerDown(PointerEventData&) {}
    // Every move of a pressed pointer, for press feedback.
    virtual void OnPointerMove(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    // Released over the pressed object without a drag in between.
    virtual void OnPointerClick(PointerEventData&) {}

    // At the press, before it is known whether the pointer will drag (stops inertia).
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

} // namespace engine
