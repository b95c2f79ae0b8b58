#pragma once
// Pixels in memory (RGBA8, rows top to bottom). The renderer uploads a texture the first time it
// is drawn and again whenever `version` changes.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 1;
    bool filterLinear = true;
    void Touch() { ++version; }
};
using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
