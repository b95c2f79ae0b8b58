/*
 * Turns a calendar date into the day's word and item mission records. Both start with the same
 * date prefix and pick their entry by day number modulo the list length, so no record is stored
 * and equal dates give equal text. Adding, removing or reordering entries in a table or the word
 * list therefore changes what a given day yields.
 */
#include "server/DailyRecords.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/core/Log.h"

namespace server {

namespace {

constexpr const char* kTag = "Daily";

struct WordReward {
    // Sent as it stands in the fourth field of the word record.
    const char* kind;
    int min, max;  // the game draws min to max - 1
};

// Coins come in hundreds after the game's rounding, so the coin range starts at 100.
constexpr WordReward kWordRewards[] = {
    {"coins", 100, 501}, {"keys", 1, 4}, {"hoverboards", 1, 4}, {"wings", 1, 3}, {"scorebooster", 1, 3},
};

struct ItemMission {
    int itemKind;
    int needed;     // pickups within one run
    int bonusKind;  // 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters
    int amount;     // under the game's caps (10 head starts, 7 score boosters)
};

constexpr ItemMission kItemMissions[] = {
    {0, 5, 0, 300}, {1, 8, 1, 2}, {2, 10, 2, 3}, {0, 12, 3, 1}, {1, 15, 4, 1}, {2, 6, 0, 500}, {0, 10, 1, 3},
};
// Stops the build if a mission names an item kind at or above kItemKinds.
static_assert(std::all_of(std::begin(kItemMissions), std::end(kItemMissions),
                          [](const ItemMission& m) { return m.itemKind < DailyRecords::kItemKinds; }));

// Index for `day` in a list of `size`, also for days before 1970.
size_t Turn(std::int64_t day, size_t size) {
    const auto n = static_cast<std::int64_t>(size);
    // In C++ the remainder takes the sign of the dividend, so day -1 with size 5 gives -1; adding
    // 5 and reducing again gives 4. Size must not be zero, which WordRecord() ensures by returning
    // early on an empty list.
    return static_cast<size_t>(((day % n) + n) % n);
}

std::string DatePrefix(const CivilTime& now) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld;%04d-%02d-%02d", static_cast<long long>(DayNumber(now)), now.year, now.month,
                  now.day);
    return text;
}

} // namespace

std::vector<std::string> DailyRecords::LoadWords(const std::string& path) {
    std::vector<std::string> words;
    std::ifstream in(path);
    if (!in) {
        LOGW(kTag) << "no word list at " << path << ": the daily word answers null";
        return words;
    }
    std::string line;
    int number = 0;
    // The limit counts lines read, blank and comment lines included, not words accepted.
    while (std::getline(in, line) && number < 100000) {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        // The npos test must come first, since a blank line has no character at start to compare
        // with '#'.
        if (start == std::string::npos || line[start] == '#') continue;
        std::string word = line.substr(start);
        const bool letters = std::all_of(word.begin(), word.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        });
        if (!letters || word.size() < 3 || word.size() > 8) {
            LOGW(kTag) << path << ":" << number << ": not a word of 3 to 8 letters, skipped";
            continue;
        }
        // Subtracting 32 is right only for ASCII letters, which the check above has ensured.
        // Capitals come before the duplicate search so that "Run" and "RUN" count as one word.
        std::transform(word.begin(), word.end(), word.begin(), [](char c) { return c >= 'a' ? char(c - 32) : c; });
        if (std::find(words.begin(), words.end(), word) != words.end()) {
            LOGW(kTag) << path << ":" << number << ": " << word << " is listed already, skipped";
            continue;
        }
        words.push_back(std::move(word));
    }
    LOGI(kTag) << words.size() << " daily words from " << path;
    return words;
}

std::string DailyRecords::WordRecord(const CivilTime& now) const {
    if (words_.empty()) return "null";
    const std::int64_t day = DayNumber(now);
    // Reward and word turn at their own lengths: with 7 words and 5 rewards, day 12 takes reward 2
    // and word 5, and the same pair returns after 35 days.
    const WordReward& reward = kWordRewards[Turn(day, std::size(kWordRewards))];
    return DatePrefix(now) + ";" + words_[Turn(day, words_.size())] + ";" + reward.kind + ";" +
           std::to_string(reward.min) + "," + std::to_string(reward.max);
}

std::string DailyRecords::ItemMissionRecord(const CivilTime& now) const {
    // With seven missions, day 10 takes index 3, and the record ends in "0;12;3;1".
    const ItemMission& m = kItemMissions[Turn(DayNumber(now), std::size(kItemMissions))];
    return DatePrefix(now) + ";" + std::to_string(m.itemKind) + ";" + std::to_string(m.needed) + ";" +
           std::to_string(m.bonusKind) + ";" + std::to_string(m.amount);
}

} // namespace server
