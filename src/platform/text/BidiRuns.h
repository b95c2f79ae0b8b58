#pragma once
// The bidirectional pass: embedding levels for a paragraph (fribidi, Unicode rules) and the
// visual order of runs on a line. Odd levels read right to left. The shaper receives each run
// in logical order with its direction, so only whole runs are reordered here.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class BidiRuns {
public:
    // Levels per character. The paragraph direction follows its first strong letter; with no
    // strong letter at all it is right to left when `preferRtl`, else left to right.
    static std::vector<uint8_t> Levels(std::u32string_view paragraph, bool preferRtl, uint8_t* baseLevel = nullptr);
    // Visual order of runs (indices into `runLevels`, left to right), by rule L2: from the
    // highest level down to the lowest odd one, every maximal sequence at or above the level
    // is reversed.
    static std::vector<int> VisualOrder(const std::vector<uint8_t>& runLevels);
};

} // namespace engine
