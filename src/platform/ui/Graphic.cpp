/*
 * Turns a rectangle in an object's local space into a quad of the frame's draw list. The object's
 * matrix is split into a centre, a signed size and an angle, the result is tested against the
 * clip, and what survives is appended with the clip copied onto it.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

namespace engine {

UiQuad* UiPaint::AddQuad(const Rect& local, const vec4& color, const TexturePtr& texture, vec2 uvMin, vec2 uvMax) const {
    if (color.a <= 0.001f || !list) return nullptr;
    vec2 lc = local.center();
    vec2 c(toWorld[0][0] * lc.x + toWorld[1][0] * lc.y + toWorld[3][0], toWorld[0][1] * lc.x + toWorld[1][1] * lc.y + toWorld[3][1]);
    vec2 ax(toWorld[0][0], toWorld[0][1]);
    vec2 ay(toWorld[1][0], toWorld[1][1]);
    float sx, sy, angle = 0;
    if (ax.y == 0 && ay.x == 0) {
        // Not rotated: the common case, without the square roots and the arc tangent.
        sx = ax.x;
        sy = ay.y;
    } else {
        // The lengths of the matrix columns are the scales and the first column's direction is the
        // angle: ax = (0, 2) gives sx 2 and 90 degrees.
        sx = glm::length(ax);
        sy = glm::length(ay);
        if (ax.x * ay.y - ax.y * ay.x < 0) sy = -sy;  // a mirrored object draws mirrored
        angle = sx > 0 ? std::atan2(ax.y, ax.x) * Mathf::Rad2Deg : 0.0f;
    }
    vec2 half = local.size() * vec2(sx, sy) * 0.5f;
    if (clip) {
        // Conservative bounds of the (possibly rotated) quad.
        float r = glm::length(half);
        Rect bounds = std::fabs(angle) < 0.01f ? Rect{c - glm::abs(half), c + glm::abs(half)} : Rect{c - vec2(r), c + vec2(r)};
        if (!bounds.Overlaps(clipRect)) return nullptr;
    }
    UiQuad& q = list->quads.emplace_back();
    // A mirrored axis has a negative half, so min exceeds max on it; that order carries the flip.
    q.min = c - half;
    q.max = c + half;
    q.color = color;
    q.texture = texture;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    q.rotationDegrees = angle;
    if (clip) {
        q.clip = true;
        q.clipMin = clipRect.min;
        q.clipMax = clipRect.max;
    }
    return &q;
}

} // namespace engine
