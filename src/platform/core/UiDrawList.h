#pragma once
// The 2D overlay of one frame: quads in reference pixels (480 x 800 portrait layout, origin at
// the bottom left), drawn in order after the 3D scene. The UI toolkit fills it late in the
// frame; the GPU back end maps it onto the letterboxed game area and draws it.
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Texture.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct UiQuad {
    vec2 min{0.0f}, max{0.0f};      // corners in reference pixels
    vec4 color{1.0f};               // multiplies the texture (or is the colour with none)
    TexturePtr texture;             // optional
    vec2 uvMin{0, 0}, uvMax{1, 1};  // uv (0,0) is the texture's top-left pixel
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;           // 0..1 of the quad shown by the fill
    bool fillClockwise = true;      // radial: clockwise from the top
    bool clip = false;              // clip to clipMin..clipMax (scroll views)
    vec2 clipMin{0.0f}, clipMax{0.0f};
    float rotationDegrees = 0;      // about the quad's centre, counter-clockwise
};

struct UiDrawList {
    vec2 referenceSize{480.0f, 800.0f};
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
    // The list of the current frame (one per process).
    static UiDrawList& Current();
};

} // namespace engine
