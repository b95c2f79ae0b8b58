#pragma once
// The replies of the game server's word, item-mission and rival-score services, checked before
// any page uses them: the field count, that numbers are numbers, that indexes are inside
// their tables and that amounts stay within caps. Anything else is refused whole (logged), so
// a page sees a record it can use or none.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The daily word: "a;b;WORD;kind;min,max".
struct WordRecord {
    std::string text;        // the reply as it came, stored as the record in play
    std::string word;        // 1 to 12 letters
    std::string rewardKind;  // lower case: coins, keys, hoverboards, wings, scorebooster
    int rewardMin = 0, rewardMax = 0;  // amount drawn from min to max - 1
};

// The item mission: "a;b;item;required;bonusKind;amount".
struct ItemMissionRecord {
    std::string text;
    int item = 0;       // index into the mission item table
    int required = 0;   // pickups needed within one run
    int bonusKind = 0;  // 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters
    int amount = 0;
};

// One rival of the list: "name;avatar;score".
struct RivalEntry {
    std::string name;
    std::string avatar;  // a web address, or "Null" for none
    long score = 0;
};

class GameServerReplies {
public:
    static constexpr int kMaxWordLetters = 12;
    static constexpr int kMaxWordReward = 10000;
    static constexpr int kMaxMissionPickups = 1000;
    static constexpr int kMaxRivals = 30;
    static constexpr long kMaxScore = 1000000000L;

    // nullopt for "null", an empty reply, or anything that is not a usable record.
    static std::optional<WordRecord> ParseWord(std::string_view reply);
    // `itemKinds`: how many mission items the game has.
    static std::optional<ItemMissionRecord> ParseItemMission(std::string_view reply, int itemKinds);
    // The most a bonus kind may grant in one mission; 0 for an unknown kind.
    static int BonusCap(int bonusKind);
    // The rivals at or above `minScore`, in the reply's order, at most kMaxRivals. Reading
    // stops at the first line that is not a rival; those before it stay.
    static std::vector<RivalEntry> ParseRivals(std::string_view reply, double minScore);
};
