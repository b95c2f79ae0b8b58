/*
 * Plain value arithmetic on a pair of corners, where min is expected to be at or below max on both
 * axes.
 */
#pragma once
// An axis-aligned rectangle in reference pixels.
#include "platform/core/Mathf.h"

namespace engine {

struct Rect {
    vec2 min{0.0f}, max{0.0f};
    vec2 size() const { return max - min; }
    vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges count as inside here, while Overlaps uses strict tests, so rectangles that merely
    // touch do not overlap.
    bool Contains(vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    bool Overlaps(const Rect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
    // The upper corner is held at or above the lower one, so disjoint input gives zero size, not a
    // negative one: x spans 0..10 and 20..30 give 20..20.
    Rect Intersect(const Rect& o) const { return Rect{glm::max(min, o.min), glm::max(glm::max(min, o.min), glm::min(max, o.max))}; }
    static Rect FromCenter(vec2 c, vec2 s) { return Rect{c - s * 0.5f, c + s * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
