#pragma once
// How a surface looks: a colour (times vertex colours), an optional texture, alpha, lit or
// unlit, and whether the world-bending stage applies. Materials are shared and may be changed
// at run time (colour swaps, fence lights); every renderer using one sees the change.
#include <memory>
#include <string>

#include "platform/core/Mathf.h"
#include "platform/core/Texture.h"

namespace engine {

struct Material {
    std::string name;
    vec4 color{1.0f};
    vec3 emission{0.0f};
    TexturePtr texture;
    bool transparent = false;   // drawn after opaque, sorted back to front, no depth write
    bool unlit = false;
    bool bend = true;           // world bending applies
    bool fog = true;
    bool doubleSided = false;
};
using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(vec4 color, std::string name = {}) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->name = std::move(name);
    return m;
}

} // namespace engine
