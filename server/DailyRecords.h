#pragma once
// The two records the game asks for once a day: the daily word and the item mission. Both
// rotate by the server's calendar date, so every player gets the same one on the same day and
// a new one after midnight; the game takes a record it has already completed only on a new day.
//
// Word record, five ";"-separated fields: day number; date (YYYY-MM-DD); the word in capitals;
// the reward kind ("coins", "keys", "hoverboards", "wings" or "scorebooster"); the reward range
// "min,max" (the game draws min to max - 1). "null" when the word list is empty.
// Item mission record, six fields: day number; date; item kind (0 to kItemKinds - 1); pickups
// needed in one run; bonus kind (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score
// boosters); bonus amount.
#include <string>
#include <vector>

#include "server/ServerClock.h"

namespace server {

class DailyRecords {
public:
    // Kinds of mission item the game can place on the track.
    static constexpr int kItemKinds = 3;

    // The words in turn, already checked (see LoadWords).
    explicit DailyRecords(std::vector<std::string> words) : words_(std::move(words)) {}

    // Reads the word list: one word a line, letters only, 3 to 8 of them, turned to capitals;
    // blank lines and lines starting with '#' are skipped; any other line, and a repeat of a
    // word already listed, is logged with its line number and skipped. A missing file is logged
    // and gives no words.
    static std::vector<std::string> LoadWords(const std::string& path);

    std::string WordRecord(const CivilTime& now) const;
    std::string ItemMissionRecord(const CivilTime& now) const;
    const std::vector<std::string>& words() const { return words_; }

private:
    std::vector<std::string> words_;
};

} // namespace server
