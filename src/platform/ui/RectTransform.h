#pragma once
// The layout rectangle of a UI object, in reference pixels of the 480 x 800 portrait layout
// (origin bottom left). Anchors are fractions of the parent's rectangle; the pivot is the
// point of this rectangle that sits at the anchored position. The object's transform keeps
// the authoritative local position (the pivot relative to the parent's pivot), so tweens and
// template copies placed "at local position p" move it directly; the anchored position is
// derived from it. A root UI object lays out in the reference screen rectangle.
#include <array>

#include "platform/ui/Rect.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class RectTransform : public UiBehaviour {
public:
    static constexpr vec2 kReferenceSize{480.0f, 800.0f};

    UiKind uiKind() const override { return UiKind::Rect; }
    bool IsOnePerObject() const override { return true; }
    Component* CloneInto(GameObject& copy) const override;

    vec2 anchorMin() const { return anchorMin_; }
    vec2 anchorMax() const { return anchorMax_; }
    vec2 pivot() const { return pivot_; }
    vec2 sizeDelta() const { return sizeDelta_; }

    // Each setter keeps this object's anchored position and its children's, as the layout
    // tools do, so the rectangle moves the way its numbers say.
    void SetAnchors(vec2 min, vec2 max);
    void SetAnchorMin(vec2 v) { SetAnchors(v, anchorMax_); }
    void SetAnchorMax(vec2 v) { SetAnchors(anchorMin_, v); }
    void SetPivot(vec2 p);
    void SetSizeDelta(vec2 s);
    // Sets the size delta so the rectangle has this size under the current anchors.
    void SetSize(vec2 size);
    void SetWidth(float w) { SetSize(vec2(w, rect().height())); }
    void SetHeight(float h) { SetSize(vec2(rect().width(), h)); }

    vec2 anchoredPosition() const;
    void SetAnchoredPosition(vec2 p);
    // Distances of the rectangle's corners from the anchor corners (stretched layouts).
    vec2 offsetMin() const;
    vec2 offsetMax() const;
    void SetOffsets(vec2 offsetMin, vec2 offsetMax);
    // Fills the parent, inset by the given margins (left, bottom, right, top).
    void Stretch(vec4 insets = vec4(0.0f));

    // This rectangle in its own space (relative to the pivot).
    Rect rect() const;
    Rect RectIn(const Rect& parentRect) const;
    // The parent's rectangle in the parent's space (the reference screen for a root).
    Rect ParentRect() const;
    // Where the anchors put the pivot when the anchored position is zero, in parent space.
    vec2 AnchorReference(const Rect& parentRect) const;
    // Bottom left, top left, top right, bottom right, in reference pixels.
    std::array<vec2, 4> GetWorldCorners() const;
    // The axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    // A reference-pixel point in this rectangle's space, and back.
    vec2 WorldToLocal(vec2 world) const;
    vec2 LocalToWorld(vec2 local) const;
    bool ContainsWorldPoint(vec2 world) const { return rect().Contains(WorldToLocal(world)); }

private:
    template <typename F> void KeepingAnchoredPositions(F&& change);

    vec2 anchorMin_{0.5f}, anchorMax_{0.5f};
    vec2 pivot_{0.5f};
    vec2 sizeDelta_{100.0f, 100.0f};
};

} // namespace engine
