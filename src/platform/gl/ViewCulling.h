#pragma once
// Which objects can appear on screen, decided on the CPU before anything is sent to the GPU.
// The bending stage moves vertices sideways and up by the square of their distance, so an
// object beside the view cone may be bent into view: the test widens each box by the bend at
// its near and far depth instead of using the unbent position alone.
#include "platform/core/Mathf.h"
#include "platform/core/Rendering.h"

namespace engine {

struct ViewFrustum {
    float tanHalfX = 1, tanHalfY = 1;  // tangents of the half field of view
    float nearClip = 0.3f, farClip = 1000;
};

class ViewCulling {
public:
    // The offset (x, y) the bending stage adds to a view-space point at depth z ahead.
    static vec2 BendOffset(const BendSettings& bend, float z);
    // The bend constants the vertex stage uses: (x strength, y strength, x start, y start).
    static vec4 BendUniform(const BendSettings& bend);
    // False only when a box (mesh bounds placed by `modelView`, view space with +z ahead) is
    // certainly off screen; `bend` null means the material is not bent.
    static bool MayBeVisible(const vec3& boundsMin, const vec3& boundsMax, const mat4& modelView,
                             const ViewFrustum& frustum, const BendSettings* bend);
};

} // namespace engine
