/*
 * Fits an area of a given aspect into a drawable surface and converts window points to pixels of
 * that area. The conversion scales points to drawable pixels, then flips y and subtracts the
 * area's corner.
 */
#include "platform/gl/Letterbox.h"

#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int drawableW, int drawableH, float aspect) {
    Letterbox box;
    // Written as a negated comparison so that a NaN aspect is refused too.
    if (drawableW <= 0 || drawableH <= 0 || !(aspect > 0.0f)) return box;
    // Rounding the fitted side (not truncating) keeps a window that already has the exact
    // aspect free of a one-pixel bar.
    if (static_cast<float>(drawableW) / drawableH > aspect) {
        box.height = drawableH;
        // A 1000 x 800 drawable at aspect 0.6 gives width 480 and x = 260.
        box.width = std::max(1, static_cast<int>(std::lround(drawableH * aspect)));
        box.width = std::min(box.width, drawableW);
        box.x = (drawableW - box.width) / 2;
    } else {
        box.width = drawableW;
        box.height = std::max(1, static_cast<int>(std::lround(drawableW / aspect)));
        box.height = std::min(box.height, drawableH);
        box.y = (drawableH - box.height) / 2;
    }
    return box;
}

vec2 Letterbox::WindowToGame(vec2 windowPoint, vec2 windowSize, vec2 drawableSize) const {
    vec2 scale(windowSize.x > 0 ? drawableSize.x / windowSize.x : 1.0f,
               windowSize.y > 0 ? drawableSize.y / windowSize.y : 1.0f);
    vec2 drawable = windowPoint * scale;
    return {drawable.x - x, (drawableSize.y - drawable.y) - y};
}

// The far edges are outside here, yet Clamp can return them.
bool Letterbox::Contains(vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }

vec2 Letterbox::Clamp(vec2 p) const {
    return {Mathf::Clamp(p.x, 0.0f, static_cast<float>(width)), Mathf::Clamp(p.y, 0.0f, static_cast<float>(height))};
}

} // namespace engine
