/*
 * Turns untrusted reply text into records by trimming it, splitting it into fields and checking
 * each used field against a range or a list. The work is done on views into the caller's reply,
 * and the records copy what they keep, so they may outlive it. A word or item mission is accepted
 * or refused as a whole. The rival list is read line by line under its own size limit, so one bad
 * line does not cost the entries before it.
 */
#include "services/GameServerReplies.h"

#include <charconv>

#include "platform/core/Log.h"
#include "services/OutsideText.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Empty fields are kept, so counts are exact: "a;;b" gives three fields, "a;" two and an empty
// text one. The views point into `s`, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(sep, start);
        out.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// A whole decimal number (an optional '-', digits only) within lo..hi.
bool Whole(std::string_view s, long lo, long hi, long& out) {
    s = Trim(s);
    if (s.empty()) return false;
    long v = 0;
    // from_chars reports overflow as an error and stops at the first character that is not a
    // digit; the end-pointer test then refuses "12x". A leading '+' is refused too. `out` changes
    // only on success.
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Empty and "null" mean there is no record and are refused without a log line; only a malformed
// reply is worth a warning.
bool Usable(std::string_view reply, const char* what) {
    if (reply.empty() || reply == "null") return false;
    if (!outside::IsPlainText(reply, outside::kMaxShortReply)) {
        LOGW("GameServer") << what << ": the reply is too long or holds control characters; refused";
        return false;
    }
    return true;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::optional<WordRecord> GameServerReplies::ParseWord(std::string_view reply) {
    reply = Trim(reply);
    if (!Usable(reply, "word")) return std::nullopt;
    std::vector<std::string_view> f = Split(reply, ';');
    if (f.size() != 5) {
        LOGW("GameServer") << "word: " << f.size() << " fields instead of 5; refused";
        return std::nullopt;
    }
    WordRecord r;
    r.text = std::string(reply);
    std::string_view word = Trim(f[2]);
    bool letters = !word.empty() && word.size() <= static_cast<size_t>(kMaxWordLetters);
    for (char c : word) letters = letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    if (!letters) {
        LOGW("GameServer") << "word: the word should be 1 to " << kMaxWordLetters << " letters; refused";
        return std::nullopt;
    }
    r.word = std::string(word);
    // Lowered first so that "Coins" and "coins" match the same kind below.
    r.rewardKind = Lower(Trim(f[3]));
    if (r.rewardKind != "coins" && r.rewardKind != "keys" && r.rewardKind != "hoverboards" && r.rewardKind != "wings" &&
        r.rewardKind != "scorebooster") {
        LOGW("GameServer") << "word: unknown reward kind; refused";
        return std::nullopt;
    }
    std::vector<std::string_view> range = Split(f[4], ',');
    long lo = 0, hi = 0;
    // "5,10" passes and "5,5" does not: the maximum is exclusive, so equal ends would leave
    // nothing to draw.
    if (range.size() != 2 || !Whole(range[0], 0, kMaxWordReward, lo) || !Whole(range[1], 1, kMaxWordReward, hi) || lo >= hi) {
        LOGW("GameServer") << "word: the reward range should be min,max with 0 <= min < max <= " << kMaxWordReward << "; refused";
        return std::nullopt;
    }
    r.rewardMin = static_cast<int>(lo);
    r.rewardMax = static_cast<int>(hi);
    return r;
}

int GameServerReplies::BonusCap(int bonusKind) {
    switch (bonusKind) {
    case 0: return 100000;  // coins
    case 1: return 100;     // keys
    case 2: return 100;     // hoverboards
    case 3: return 10;      // head starts (the stock's own cap)
    case 4: return 7;       // score boosters (the stock's own cap)
    // A cap of 0 refuses every amount, because amounts start at 1.
    default: return 0;
    }
}

std::optional<ItemMissionRecord> GameServerReplies::ParseItemMission(std::string_view reply, int itemKinds) {
    reply = Trim(reply);
    if (!Usable(reply, "item mission")) return std::nullopt;
    std::vector<std::string_view> f = Split(reply, ';');
    if (f.size() != 6) {
        LOGW("GameServer") << "item mission: " << f.size() << " fields instead of 6; refused";
        return std::nullopt;
    }
    long item = 0, required = 0, kind = 0, amount = 0;
    // The order matters: `kind` is range-checked before BonusCap uses it to limit the amount.
    // "a;b;2;50;3;11" fails on its last field, since kind 3 is capped at 10. With itemKinds 0 the
    // upper bound is -1 and every item is refused.
    if (!Whole(f[2], 0, itemKinds - 1, item) || !Whole(f[3], 1, kMaxMissionPickups, required) || !Whole(f[4], 0, 4, kind) ||
        !Whole(f[5], 1, BonusCap(static_cast<int>(kind)), amount)) {
        LOGW("GameServer") << "item mission: a field is not a number in its range (item below " << itemKinds << ", 1 to "
                           << kMaxMissionPickups << " pickups, bonus kind 0 to 4, amount within its cap); refused";
        return std::nullopt;
    }
    return ItemMissionRecord{std::string(reply), static_cast<int>(item), static_cast<int>(required), static_cast<int>(kind),
                             static_cast<int>(amount)};
}

std::vector<RivalEntry> GameServerReplies::ParseRivals(std::string_view reply, double minScore) {
    std::vector<RivalEntry> out;
    if (reply.size() > outside::kMaxScoreListReply) {
        LOGW("GameServer") << "rivals: the reply is larger than " << outside::kMaxScoreListReply << " bytes; refused";
        return out;
    }
    std::string_view trimmed = Trim(reply);
    if (trimmed.empty() || trimmed == "null") return out;
    for (std::string_view line : Split(trimmed, '\n')) {
        line = Trim(line);
        if (line.empty()) continue;
        std::vector<std::string_view> f = Split(line, ';');
        long score = 0;
        // Fields after the third are ignored. A bad score or name ends the reading, whereas a
        // blank line is merely skipped.
        if (f.size() < 3 || !Whole(f[2], 0, kMaxScore, score)) break;
        std::string_view name = Trim(f[0]), avatar = Trim(f[1]);
        if (name.empty() || name.size() > 32 || !outside::IsPlainText(name, 32) || name.find('\t') != std::string_view::npos) break;
        // A bad avatar costs only the picture; the rival stays in the list.
        if (avatar != "Null" && !outside::IsWebAddress(avatar)) avatar = "Null";
        // Skipped rivals do not count towards kMaxRivals, so later lines can still fill the list.
        if (score < minScore) continue;
        out.push_back({std::string(name), std::string(avatar), score});
        if (out.size() >= static_cast<size_t>(kMaxRivals)) break;
    }
    return out;
}
