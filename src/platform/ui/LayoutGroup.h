#pragma once
// Stacks the shown children of its object top to bottom (or left to right) with padding and
// spacing, each keeping its own height (width); optionally stretches them across and makes
// its own rectangle as long as the stack, which is what a scroll list's content needs. Runs
// late each frame, before scroll views measure their content.
#include "platform/core/Mathf.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class LayoutGroup : public UiBehaviour {
public:
    enum class Axis { Vertical, Horizontal };

    Axis axis = Axis::Vertical;
    float spacing = 0;
    vec4 padding{0.0f};            // left, bottom, right, top
    bool stretchAcross = true;     // children fill the width (height for a row)
    bool fitContent = false;       // this rectangle's length follows the children

    Component* CloneInto(GameObject& copy) const override;
    int ExecutionOrder() const override { return -100; }
    void LateUpdate() override { Rebuild(); }
    // Lays the children out now.
    void Rebuild();
};

} // namespace engine
