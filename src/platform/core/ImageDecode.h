#pragma once
// Pictures from bytes (PNG or JPEG, as the game's services send them) into a texture.
#include <string_view>

#include "platform/core/Texture.h"

namespace engine {

// Pictures larger than this on either side are refused before they are decoded.
constexpr int kMaxPictureSide = 4096;

// The picture in `bytes`, or nullptr (logged under `what`) when it is not a PNG or JPEG
// picture within kMaxPictureSide.
TexturePtr DecodeImage(std::string_view bytes, std::string_view what);

} // namespace engine
