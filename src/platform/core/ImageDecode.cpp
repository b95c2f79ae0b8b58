/*
 * Turns compressed picture bytes into a four-channel texture, checking in order of cost: byte
 * count, header, dimensions, then the full decode. Each failure is logged and gives nullptr, so
 * callers must test the result.
 */
#include "platform/core/ImageDecode.h"

#include <cstring>

#include "platform/core/Log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

TexturePtr DecodeImage(std::string_view bytes, std::string_view what) {
    // The 64 MiB cap also keeps the size within int, which the decoder's length parameter needs.
    if (bytes.empty() || bytes.size() > 64u * 1024 * 1024) {
        LOGW("Image") << what << ": no picture data";
        return nullptr;
    }
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so the side limit is applied before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
        LOGW("Image") << what << ": not a PNG or JPEG picture";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        LOGW("Image") << what << ": a picture of " << w << " x " << h << " is too large";
        return nullptr;
    }
    // The final 4 forces RGBA output; channels still receives the file's own count, so the copy
    // below must use 4. At 4096 x 4096 that is 64 MiB.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!pixels) {
        LOGW("Image") << what << ": the picture could not be decoded (" << stbi_failure_reason() << ")";
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->width = w;
    tex->height = h;
    tex->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return tex;
}

} // namespace engine
