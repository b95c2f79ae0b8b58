#pragma once
// Routes the frame's pointer events to the UI. A press goes to the topmost raycast target
// under it (front to back over the canvases); that object, or its nearest ancestor that wants
// it, gets the press, and the nearest that wants drags gets the drag once the pointer has
// moved past the drag threshold. A press that no target catches goes to the touch area. Each
// pointer (mouse 0, fingers 1+) is tracked on its own. A hit target without any handler
// still swallows the press: that is how a popup's backdrop blocks what is under it.
#include <map>
#include <vector>

#include "platform/core/Input.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class UiSystem;
class UiBehaviour;
class TouchArea;

class EventSystem {
public:
    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    // Reference pixels the pointer must travel before a press becomes a drag.
    float dragThreshold = 8;

    void Process(const std::vector<PointerEvent>& events);
    void RegisterTouchArea(TouchArea* t);
    void UnregisterTouchArea(TouchArea* t);
    // Drops every reference to a component that is going away.
    void Forget(const UiBehaviour* c);
    // True while some pointer is down on a UI handler (not the touch area).
    bool IsPointerOverUi() const;

private:
    struct Pointer {
        UiBehaviour* press = nullptr;
        UiBehaviour* drag = nullptr;
        TouchArea* touch = nullptr;
        PointerEventData data;
        bool movedThisFrame = false;
    };
    UiBehaviour* FindHandler(GameObject* from, bool wantDrag) const;
    static PointerHandler* AsHandler(UiBehaviour* c);
    TouchArea* TouchAreaAt(vec2 ref) const;
    void Began(const PointerEvent& e);
    void Moved(const PointerEvent& e);
    void Ended(const PointerEvent& e);

    UiSystem& ui_;
    std::map<int, Pointer> pointers_;
    std::vector<TouchArea*> touchAreas_;
};

} // namespace engine
