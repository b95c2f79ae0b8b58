#pragma once
// A scroll view: content larger than its viewport, dragged with the finger, carried on by
// inertia after release, pulled back with a spring when dragged past its ends (or clamped),
// and kept in step with optional scroll bars. The viewport clips the content. Time is
// unscaled, so lists scroll on pages over a paused game.
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;

class ScrollRect : public UiBehaviour, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    UiRef<RectTransform> content;
    UiRef<RectTransform> viewport;  // this object's rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;            // seconds the spring takes to pull back
    bool inertia = true;
    float decelerationRate = 0.135f;    // velocity kept after one second
    UiEvent<vec2> onValueChanged;       // normalized position
    Component* CloneInto(GameObject& copy) const override;

    void SetVerticalScrollbar(Scrollbar* bar);
    void SetHorizontalScrollbar(Scrollbar* bar);

    // 0 at the left/bottom end, 1 at the right/top end of the content's travel.
    vec2 normalizedPosition();
    void SetNormalizedPosition(vec2 p);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = vec2(0.0f); }
    bool IsDragging() const { return dragging_; }

    bool WantsDrag() const override { return true; }
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);
    void RemapAfterClone(const UiCloneMap& map) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    ~ScrollRect() override;

private:
    RectTransform* View();
    // The content's and the view's rectangles in the viewport's space; content smaller than
    // the view is treated as view-sized, placed by its pivot.
    void Bounds(Rect& view, Rect& contentBounds);
    vec2 CalculateOffset(vec2 delta);
    vec2 ContentPosition() const;
    void SetContentPosition(vec2 p);
    void UpdateScrollbars();
    void SetAxis(int axis, float value);

    UiRef<Scrollbar> vBar_;
    UiRef<Scrollbar> hBar_;
    int vBarListener_ = 0, hBarListener_ = 0;
    bool dragging_ = false;
    vec2 pointerStart_{0.0f};
    vec2 contentStart_{0.0f};
    vec2 velocity_{0.0f};
    vec2 prevPosition_{0.0f};
    vec2 lastNormalized_{-1.0f};
    bool updatingBars_ = false;
};

} // namespace engine
