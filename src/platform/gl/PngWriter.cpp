/*
 * Checks an RGBA picture, makes the target folder, packs the colours into an RGB copy and has stb
 * encode that.
 */
#include "platform/gl/PngWriter.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The cast comes first so the product is computed in size_t, not int. A larger buffer passes
    // and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        LOGE("Screenshot") << "no picture to write to " << path;
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // Errors go to `ec` instead of being thrown; a folder that could not be made shows up as a
    // failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    // Rows are packed without padding, hence a stride of width * 3.
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        LOGE("Screenshot") << "cannot write " << path;
        return false;
    }
    LOGI("Screenshot") << "saved " << path << " (" << width << "x" << height << ")";
    return true;
}

} // namespace engine
