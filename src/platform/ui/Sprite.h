#pragma once
// A picture for an Image: a texture, the part of it to show (uv, (0,0) at the top left) and,
// for nine-slice drawing, the border that keeps its size when the picture is stretched.
#include <memory>
#include <string>

#include "platform/core/Mathf.h"
#include "platform/core/Texture.h"

namespace engine {

struct Sprite {
    std::string name;
    TexturePtr texture;
    vec2 uvMin{0.0f, 0.0f}, uvMax{1.0f, 1.0f};
    vec2 pixelSize{0.0f};      // size of the uv region in texture pixels
    vec4 border{0.0f};         // left, bottom, right, top, in texture pixels
    float pixelsPerUnit = 1;   // texture pixels per reference pixel (2 for double-resolution art)

    // The size the sprite shows at its natural scale, in reference pixels.
    vec2 NativeSize() const { return pixelsPerUnit > 0 ? pixelSize / pixelsPerUnit : pixelSize; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

// A sprite showing a whole texture.
inline SpritePtr MakeSprite(TexturePtr texture, std::string name = {}, vec4 border = vec4(0.0f), float pixelsPerUnit = 1) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (texture) s->pixelSize = vec2(static_cast<float>(texture->width), static_cast<float>(texture->height));
    s->texture = std::move(texture);
    s->border = border;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

} // namespace engine
