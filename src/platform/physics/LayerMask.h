#pragma once
// Named layers 0..31, shared by physics filtering and rendering. The table is the game's
// project setting: the engine's own slots, then the game's layers. GameObject::layer holds the
// number; masks are bit sets of layer numbers.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    int value = 0;

    // The layer's number, or -1 for a name that is not in the table.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" for an unused or out-of-range number.
    static std::string LayerToName(int layer);
    // A mask with the bits of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a free slot (numbers 8..31 that the table leaves empty); false, logged, when the
    // slot is out of range, taken by another name, or the name is already in use elsewhere.
    static bool DefineLayer(int layer, std::string name);
};

} // namespace engine
