#pragma once
// The rows of an "around the player" query as both back ends read them, and their numbering.
// The query gives the lines above the player (side -1, nearest first or in any order), the
// player's own (side 0) and the lines below (side 1); their places follow from the player's.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "server/Storage.h"

namespace server {

struct AroundRow {
    int side = 0;
    RivalScore score;
    std::int64_t reached = 0;
};

// Best first, numbered from `playerRank`; empty when the player's own row is missing.
inline std::vector<RankedScore> NumberAround(std::vector<AroundRow> rows, std::int64_t playerRank) {
    std::sort(rows.begin(), rows.end(), [](const AroundRow& a, const AroundRow& b) {
        if (a.side != b.side) return a.side < b.side;
        if (a.score.score != b.score.score) return a.score.score > b.score.score;
        return a.reached < b.reached;
    });
    const auto above = std::count_if(rows.begin(), rows.end(), [](const AroundRow& r) { return r.side < 0; });
    const bool hasPlayer = std::any_of(rows.begin(), rows.end(), [](const AroundRow& r) { return r.side == 0; });
    std::vector<RankedScore> out;
    if (!hasPlayer || playerRank < 1) return out;
    std::int64_t rank = playerRank - above;
    for (AroundRow& r : rows) out.push_back({rank++, std::move(r.score)});
    return out;
}

} // namespace server
