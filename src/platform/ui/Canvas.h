#pragma once
// A layer of UI drawn over the 3D scene. Canvases draw in ascending sort order (equal orders
// in the order they were enabled); within one, objects draw depth first in child order, so a
// later sibling covers an earlier one and receives the pointer first. A canvas on a non-root
// object with overrideSorting set is drawn as its own layer at its own order (a drop-down's
// list, a popup that must cover every page).
#include "platform/core/Mathf.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class Canvas : public UiBehaviour {
public:
    Canvas() = default;
    Canvas(const Canvas& o) : UiBehaviour(o), overrideSorting(o.overrideSorting), sortOrder_(o.sortOrder_) {}
    UiKind uiKind() const override { return UiKind::Canvas; }
    Component* CloneInto(GameObject& copy) const override;
    int ExecutionOrder() const override { return -200; }

    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    bool overrideSorting = false;

    // Whether this canvas starts a layer of its own (a root canvas, or an overriding one).
    bool IsLayerRoot() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

private:
    int sortOrder_ = 0;
    bool registered_ = false;
};

// Multiplies the alpha of everything below it and can make a subtree ignore the pointer (a
// page while it fades out) or stop its widgets from reacting.
class CanvasGroup : public UiBehaviour {
public:
    UiKind uiKind() const override { return UiKind::CanvasGroup; }
    Component* CloneInto(GameObject& copy) const override;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips everything below it to its rectangle (a scroll view's viewport), in drawing and in
// hit-testing.
class RectMask : public UiBehaviour {
public:
    UiKind uiKind() const override { return UiKind::Mask; }
    Component* CloneInto(GameObject& copy) const override;
    vec4 padding{0.0f};  // left, bottom, right, top, shrinking the clip
};

} // namespace engine
