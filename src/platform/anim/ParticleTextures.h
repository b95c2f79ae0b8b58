#pragma once
// The few sprite shapes the effects use, drawn in code once (white, shaped by alpha) so a
// particle's colour tints them.
#include "platform/core/Texture.h"

namespace engine::ParticleTextures {

TexturePtr SoftDot();   // a round blob fading to its edge: dust, glows, auras
TexturePtr Sparkle();   // a four-pointed star with a bright core: coin glints
TexturePtr Streak();    // a soft line along the quad's length: speed lines, sparks
TexturePtr Ring();      // a thin circle: shock rings
TexturePtr Square();    // a solid rounded square: confetti, debris

} // namespace engine::ParticleTextures
