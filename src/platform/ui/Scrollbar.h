#pragma once
// A scroll bar: a handle sliding in its parent (the sliding area) whose length shows how much
// of the content is visible (`size`) and whose place shows where (`value`, 0..1). Dragging the
// handle scrolls; a press on the bar away from the handle moves the handle's centre there
// first.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Scrollbar : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiRef<RectTransform> handleRect;
    Direction direction = Direction::BottomToTop;
    UiEvent<float> onValueChanged;
    Component* CloneInto(GameObject& copy) const override;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);

    bool WantsDrag() const override { return true; }
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void RemapAfterClone(const UiCloneMap& map) override;

private:
    void Set(float v, bool notify);
    void UpdateHandle();
    // The pointer's place along the bar, 0..1 of the handle's travel.
    float ValueAt(vec2 referencePoint, float grab) const;
    bool Vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float value_ = 0;
    float size_ = 0.2f;
    float grab_ = 0;  // pointer offset from the handle centre, along the bar, in track units
};

} // namespace engine
