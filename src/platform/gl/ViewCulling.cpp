#include "platform/gl/ViewCulling.h"

#include <algorithm>

namespace engine {

vec4 ViewCulling::BendUniform(const BendSettings& b) {
    float k = 1e-3f * b.bendScale;
    return {b.curveX * k, b.curveY * k, b.bendStart + b.biasX, b.bendStart + b.biasY};
}

vec2 ViewCulling::BendOffset(const BendSettings& bend, float z) {
    vec4 u = BendUniform(bend);
    float dx = std::max(z - u.z, 0.0f), dy = std::max(z - u.w, 0.0f);
    return {u.x * dx * dx, u.y * dy * dy};
}

bool ViewCulling::MayBeVisible(const vec3& bmin, const vec3& bmax, const mat4& modelView, const ViewFrustum& f,
                               const BendSettings* bend) {
    vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        vec3 corner((i & 1) ? bmax.x : bmin.x, (i & 2) ? bmax.y : bmin.y, (i & 4) ? bmax.z : bmin.z);
        vec3 p = vec3(modelView * vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (hi.z < f.nearClip || lo.z > f.farClip) return false;
    if (bend) {
        // The offset grows monotonically with depth, so its extremes are at the box's ends.
        vec2 a = BendOffset(*bend, lo.z), b = BendOffset(*bend, hi.z);
        lo.x += std::min(a.x, b.x);
        hi.x += std::max(a.x, b.x);
        lo.y += std::min(a.y, b.y);
        hi.y += std::max(a.y, b.y);
    }
    // The cone is widest at the box's far depth; a box wholly beyond one side plane there is
    // beyond it everywhere.
    float zFar = hi.z;
    if (lo.x > zFar * f.tanHalfX || hi.x < -zFar * f.tanHalfX) return false;
    if (lo.y > zFar * f.tanHalfY || hi.y < -zFar * f.tanHalfY) return false;
    return true;
}

} // namespace engine
