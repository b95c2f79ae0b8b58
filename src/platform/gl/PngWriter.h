#pragma once
// Writes pictures as PNG files (screenshots, test output).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
    // `rgba` holds width x height pixels, rows top to bottom; alpha is dropped. Creates missing
    // folders. False (logged) when the size does not match or the file cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

} // namespace engine
