/*
 * Keeps one process-wide table of 32 layer names, where a layer's number is its index and an empty
 * string marks a free slot. Name lookups scan that table, masks are built from those lookups, and
 * DefineLayer adds names to it at run time. Masks hold numbers only, so naming a layer later does
 * not alter a mask already built.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Slots 0..7 are the engine's; the game's layers start at 8. The runner's probes and contact
// handling look layers up by these names.
std::array<std::string, LayerMask::kLayerCount>& Table() {
    // Built on the first call, so static initialisers elsewhere can look up layers whatever order
    // they run in.
    static std::array<std::string, LayerMask::kLayerCount> table = [] {
        std::array<std::string, LayerMask::kLayerCount> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        t[8] = "RNK-Barrier";
        t[9] = "RNK-Terrain";
        t[10] = "RNK-Hero";
        return t;
    }();
    return table;
}

constexpr int kFirstGameLayer = 8;

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this an empty name would match the first free slot, 3 in the starting table.
    if (name.empty()) return -1;
    const auto& t = Table();
    for (int i = 0; i < kLayerCount; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Table()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        if (l < 0) {
            LOGW("Physics") << "no layer named '" << n << "'; left out of the mask";
            continue;
        }
        // {"Default", "RNK-Hero"} gives 1 | 1024 = 1025. The unsigned shift also covers layer 31.
        mask |= 1u << l;
    }
    return static_cast<int>(mask);
}

bool LayerMask::DefineLayer(int layer, std::string name) {
    if (layer < kFirstGameLayer || layer >= kLayerCount || name.empty()) {
        LOGW("Physics") << "cannot name layer " << layer << " '" << name << "': game layers are " << kFirstGameLayer
                        << ".." << kLayerCount - 1;
        return false;
    }
    auto& t = Table();
    int existing = NameToLayer(name);
    // Repeating the same definition succeeds quietly; this has to come before the occupied check,
    // which would refuse it.
    if (existing == layer) return true;
    if (existing >= 0) {
        LOGW("Physics") << "layer name '" << name << "' is already layer " << existing;
        return false;
    }
    if (!t[static_cast<size_t>(layer)].empty()) {
        LOGW("Physics") << "layer " << layer << " is already '" << t[static_cast<size_t>(layer)] << "'";
        return false;
    }
    t[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

} // namespace engine
