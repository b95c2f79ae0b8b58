#pragma once
// How each power-up shows on the HUD: the tint of its panel's icon and the short word beside
// it. One home, read by the panels and the run buttons.
#include "platform/core/Mathf.h"
#include "state/TypeItems.h"

namespace PowerUpLook {

inline const char* Name(TypeItems t) { return TypeItemsName(t); }

inline const char* Short(TypeItems t) {
    switch (t) {
    case TypeItems::sneaker: return "SHOES";
    case TypeItems::magnet: return "MAGNET";
    case TypeItems::jetpack: return "JETPACK";
    case TypeItems::xpoint: return "x2";
    case TypeItems::hoverbike: return "BIKE";
    case TypeItems::hoverboard: return "BOARD";
    default: return "";
    }
}

inline engine::vec4 Colour(TypeItems t) {
    switch (t) {
    case TypeItems::sneaker: return {0.3f, 0.85f, 0.3f, 1};
    case TypeItems::magnet: return {0.95f, 0.25f, 0.25f, 1};
    case TypeItems::jetpack: return {1.0f, 0.6f, 0.15f, 1};
    case TypeItems::xpoint: return {0.75f, 0.4f, 1.0f, 1};
    case TypeItems::hoverbike: return {0.25f, 0.6f, 1.0f, 1};
    case TypeItems::hoverboard: return {1.0f, 0.45f, 0.75f, 1};
    default: return {1, 1, 1, 1};
    }
}

} // namespace PowerUpLook
