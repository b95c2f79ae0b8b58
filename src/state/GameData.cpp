/*
 * Turns the snapshot record into JSON text and back. One field list drives both directions, so the
 * keys written are the keys looked up again. Reading starts from a record of initial values and
 * overwrites a field only when its JSON value passes a strict type check, so a partly damaged
 * snapshot still yields a usable record. Array lengths are taken as found.
 */
#include "state/GameData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace {

using Json = nlohmann::ordered_json;

// Every field once, in declaration order: the JSON form and the reader both walk this list.
template <typename Record, typename F>
void VisitFields(Record& d, F&& f) {
    // The strings are the keys in stored snapshots: after a rename, existing values read as
    // missing. A new member needs a line here, or it is neither saved nor restored.
    f("isRated", d.isRated);
    f("MissionAchievedStatus", d.MissionAchievedStatus);
    f("PreviousMissionData", d.PreviousMissionData);
    f("MissionsCollectedTimes", d.MissionsCollectedTimes);
    f("MissionsCollectingData", d.MissionsCollectingData);
    f("MissionsTargets", d.MissionsTargets);
    f("MissionsRewards", d.MissionsRewards);
    f("MissionsType", d.MissionsType);
    f("MissionsData", d.MissionsData);
    f("MissionSkipButtonData", d.MissionSkipButtonData);
    f("MissionSkipButtonShowData", d.MissionSkipButtonShowData);
    f("MissionCompleted", d.MissionCompleted);
    f("MissionsAlloted", d.MissionsAlloted);
    f("FirstPlay", d.FirstPlay);
    f("TargetCountRandomGift", d.TargetCountRandomGift);
    f("CollectedCountRandomGift", d.CollectedCountRandomGift);
    f("mFreeStuffVideosDataA", d.mFreeStuffVideosDataA);
    f("mFreeStuffVideosDataB", d.mFreeStuffVideosDataB);
    f("mFreeStuffVideosDataC", d.mFreeStuffVideosDataC);
    f("mFreeStuffVideosDataD", d.mFreeStuffVideosDataD);
    f("mPlayCount", d.mPlayCount);
    f("mUIIntroStep", d.mUIIntroStep);
    f("mUIIntroCompleted", d.mUIIntroCompleted);
    f("JuiceCollected", d.JuiceCollected);
    f("CookieCollected", d.CookieCollected);
    f("DonutCollected", d.DonutCollected);
    f("CupCakeCollected", d.CupCakeCollected);
    f("PizzaCollected", d.PizzaCollected);
    f("StrawberryCollected", d.StrawberryCollected);
    f("EggCollected", d.EggCollected);
    f("mUserProfileName", d.mUserProfileName);
    f("mSpinWheelUnlocked", d.mSpinWheelUnlocked);
    f("mEventDateTime", d.mEventDateTime);
    f("mEventClaimed", d.mEventClaimed);
    f("mCanShowWelcomeBack", d.mCanShowWelcomeBack);
    f("mUserDOBYear", d.mUserDOBYear);
    f("mUserDOBYearSaved", d.mUserDOBYearSaved);
    f("mWordChallengeCompleted", d.mWordChallengeCompleted);
    f("ChallengesStatus", d.ChallengesStatus);
    f("ChallengesCollectingData", d.ChallengesCollectingData);
    f("ChallengesTargetData", d.ChallengesTargetData);
    f("ChallengesCollectedTimes", d.ChallengesCollectedTimes);
    f("ChallengesRewards", d.ChallengesRewards);
    f("mDailyBonusWeek", d.mDailyBonusWeek);
    f("mDailyBonusCollectedDays", d.mDailyBonusCollectedDays);
    f("miniMoregames", d.miniMoregames);
    f("miniMoregamesVersion", d.miniMoregamesVersion);
}

// The parser keeps non-negative whole numbers as unsigned, and is_number_integer is true for those
// too, so unsigned is tested first. Otherwise 18446744073709551615 would become -1 as int64_t and
// pass. 3.0 is refused because it is stored as a float.
bool IsInt32(const Json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    if (v.is_number_integer()) {
        int64_t x = v.get<int64_t>();
        return x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max();
    }
    return false;
}

// Each Read overload checks the JSON type before converting and leaves out untouched on failure,
// which is how a field keeps its initial value.
bool Read(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}
bool Read(const Json& v, int& out) {
    if (!IsInt32(v)) return false;
    out = v.get<int>();
    return true;
}
bool Read(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
// The result is built aside, so one bad element rejects the whole array: [1, "x", 3] leaves the
// field as it was, not half filled.
bool Read(const Json& v, std::vector<int>& out) {
    if (!v.is_array()) return false;
    std::vector<int> r;
    r.reserve(v.size());
    for (const Json& e : v) {
        if (!IsInt32(e)) return false;
        r.push_back(e.get<int>());
    }
    out = std::move(r);
    return true;
}
bool Read(const Json& v, std::vector<std::string>& out) {
    if (!v.is_array()) return false;
    std::vector<std::string> r;
    r.reserve(v.size());
    for (const Json& e : v) {
        if (!e.is_string()) return false;
        r.push_back(e.get<std::string>());
    }
    out = std::move(r);
    return true;
}

} // namespace

std::string GameData::ToJson() const {
    Json j = Json::object();
    VisitFields(*this, [&](const char* name, const auto& value) { j[name] = value; });
    // The -1 gives compact text, true escapes everything outside ASCII, and replace substitutes
    // invalid UTF-8, for instance in the profile name, where dump would otherwise throw.
    return j.dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::optional<GameData> GameData::FromJson(const std::string& text) {
    // The false turns a parse error into a discarded value instead of an exception; empty text
    // ends up the same way.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        LOGW("GameData") << "snapshot text is not a JSON object";
        return std::nullopt;
    }
    GameData d;
    std::string missing, wrong;
    auto note = [](std::string& list, const char* name) {
        if (!list.empty()) list += ", ";
        list += name;
    };
    // Keys in the text that the field list does not name are ignored, so they are gone after the
    // next save.
    VisitFields(d, [&](const char* name, auto& field) {
        auto it = j.find(name);
        if (it == j.end()) note(missing, name);
        else if (!Read(*it, field)) note(wrong, name);
    });
    // A record from another build may lack fields or hold them in another form.
    if (!missing.empty()) LOGI("GameData") << "snapshot lacks " << missing << "; using their initial values";
    if (!wrong.empty()) LOGW("GameData") << "snapshot holds unreadable " << wrong << "; using their initial values";
    return d;
}

bool GameData::IsJsonObject(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    return !j.is_discarded() && j.is_object();
}
