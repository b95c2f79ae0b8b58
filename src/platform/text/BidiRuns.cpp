/*
 * Levels gives each character of a paragraph its embedding level, and VisualOrder turns the levels
 * of a line's runs into their left-to-right drawing order. Both work only on their arguments and
 * keep no state between calls.
 */
#include "platform/text/BidiRuns.h"

#include <algorithm>
#include <fribidi.h>

#include "platform/core/Log.h"

namespace engine {

std::vector<uint8_t> BidiRuns::Levels(std::u32string_view p, bool preferRtl, uint8_t* baseLevel) {
    std::vector<uint8_t> out(p.size(), 0);
    if (baseLevel) *baseLevel = 0;
    if (p.empty()) return out;
    const auto* chars = reinterpret_cast<const FriBidiChar*>(p.data());
    auto len = static_cast<FriBidiStrIndex>(p.size());
    std::vector<FriBidiCharType> types(p.size());
    std::vector<FriBidiBracketType> brackets(p.size());
    std::vector<FriBidiLevel> levels(p.size());
    fribidi_get_bidi_types(chars, len, types.data());
    fribidi_get_bracket_types(chars, len, types.data(), brackets.data());
    FriBidiParType dir = preferRtl ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
    FriBidiLevel maxLevel = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &dir, levels.data());
    // fribidi returns the highest level plus one, so 0 means failure and not a plain left-to-right
    // paragraph. The result is then all zeros with a base level of 0.
    if (maxLevel == 0) {
        LOGW("Text") << "bidirectional analysis failed; laying the line out left to right";
        return out;
    }
    for (size_t k = 0; k < p.size(); ++k) out[k] = static_cast<uint8_t>(levels[k]);
    if (baseLevel) *baseLevel = FRIBIDI_IS_RTL(dir) ? 1 : 0;
    return out;
}

std::vector<int> BidiRuns::VisualOrder(const std::vector<uint8_t>& runLevels) {
    std::vector<int> order(runLevels.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    if (runLevels.empty()) return order;
    uint8_t highest = *std::max_element(runLevels.begin(), runLevels.end());
    uint8_t lowestOdd = 255;
    for (uint8_t l : runLevels)
        if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
    if (lowestOdd == 255) return order;
    // Levels {1, 2, 2} start as 0 1 2; level 2 swaps the last two to 0 2 1, then level 1 reverses
    // all to 1 2 0. The two left-to-right runs keep their order and run 0 ends up rightmost.
    for (int level = highest; level >= lowestOdd; --level) {
        size_t i = 0;
        while (i < order.size()) {
            if (runLevels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && runLevels[order[j]] >= level) ++j;
            std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
            i = j;
        }
    }
    return order;
}

} // namespace engine
