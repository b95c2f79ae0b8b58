#pragma once
// Where the game area sits inside a window of any shape. The game is laid out for a 480 x 800
// portrait screen; a window of another shape shows the whole area at the largest size that fits,
// centred, with bars outside. Pointer positions are mapped into the area so the game only ever
// sees pixels of its own area, origin at the bottom left.
#include "platform/core/Mathf.h"

namespace engine {

struct Letterbox {
    static constexpr float kReferenceAspect = 480.0f / 800.0f;  // width / height

    // The area in drawable pixels, origin at the bottom left of the drawable surface.
    int x = 0, y = 0, width = 1, height = 1;

    // The largest area of `aspect` that fits a drawable of `drawableW` x `drawableH` pixels.
    // A degenerate (zero or negative) drawable gives a 1 x 1 area at the origin.
    static Letterbox Fit(int drawableW, int drawableH, float aspect = kReferenceAspect);

    vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // A point in window coordinates (points, origin at the top left, as the windowing system
    // reports them) into game-area pixels (origin at the bottom left). The window and drawable
    // sizes differ on high-density screens. Points in the bars map outside 0..size().
    vec2 WindowToGame(vec2 windowPoint, vec2 windowSize, vec2 drawableSize) const;
    bool Contains(vec2 gamePixels) const;
    vec2 Clamp(vec2 gamePixels) const;
};

} // namespace engine
