// The registry's timed-reward moments: split date-times of the free-item timers, the spin and
// daily-bonus properties, and the daily-bonus rule. All use the device's local clock.
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "state/DeviceClock.h"
#include "state/GameDataHandler.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace {

// Key endings for a moment stored as six separate integers under one prefix. Their order must
// match the parts arrays in SaveNewDateTime and LoadOldDateTime, which pair value and ending by
// index.
constexpr const char* kSuffixes[6] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
constexpr int64_t kSecondsPerDay = 86400;

engine::KeyValueStore* Store() { return SaveLoadData::Store(); }

// A date-time text property: the stored moment, or `fallback` when absent or malformed.
engine::DateTime ReadMoment(const char* key, const engine::DateTime& fallback) {
    engine::KeyValueStore* s = Store();
    // The type is checked before reading, so an entry of another type counts as absent and gives
    // the fallback without a warning.
    if (!s || s->TypeOf(key) != engine::KeyValueStore::EntryType::Text) return fallback;
    std::string text = s->GetString(key, "");
    if (auto t = Modules::ParseDateTimeText(text)) return *t;
    LOGW("Clock") << key << " holds an unreadable date-time; using the default";
    return fallback;
}

// These properties write without a flush: they become durable with the next save of any kind.
void WriteText(const char* key, const std::string& value) {
    if (engine::KeyValueStore* s = Store()) s->SetString(key, value);
}

std::string ReadText(const char* key, const char* fallback) {
    engine::KeyValueStore* s = Store();
    return s ? s->GetString(key, fallback) : std::string(fallback);
}

} // namespace

// Writes the form that ParseDateTimeText reads back. The two must change together, or every stored
// moment would drop to its default.
std::string Modules::DateTimeText(const engine::DateTime& t) { return t.ToIso(); }

std::optional<engine::DateTime> Modules::ParseDateTimeText(std::string_view text) { return engine::DateTime::ParseIso(text); }

void Modules::SaveNewDateTime(const std::string& prefix) {
    engine::KeyValueStore* s = Store();
    if (!s) return;
    engine::DateTime now = DeviceClock::Now();
    const int parts[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    for (int i = 0; i < 6; ++i) s->SetInt(prefix + kSuffixes[i], parts[i]);
    // Flushed at once, unlike the property setters below, so the six parts reach the store
    // together.
    s->Save();
}

engine::DateTime Modules::LoadOldDateTime(const std::string& prefix) {
    engine::DateTime now = DeviceClock::Now();
    engine::KeyValueStore* s = Store();
    if (!s) return now;
    int parts[6] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
    // Each missing part is filled on its own: with only Year 2020 stored and a clock at 5 March
    // 2024, the date becomes 5 March 2020.
    for (int i = 0; i < 6; ++i) parts[i] = s->GetInt(prefix + kSuffixes[i], parts[i]);
    // Mixing stored and current parts can give a date that does not exist, such as a stored Month
    // of 2 completed with today's day 31.
    if (!engine::DateTime::IsValid(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5])) {
        LOGW("Clock") << prefix << " holds an impossible date-time; using now";
        return now;
    }
    return {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

engine::DateTime Modules::SpinUsedTime() { return ReadMoment("SpinUsedTime", DeviceClock::Now()); }
void Modules::SetSpinUsedTime(const engine::DateTime& t) { WriteText("SpinUsedTime", DateTimeText(t)); }

// The default is worked out anew on each call, so with nothing stored the due time stays two hours
// ahead and IsSpinReady depends on its two flags.
engine::DateTime Modules::SpinNextRewardTime() { return ReadMoment("SpinNextRewardTime", DeviceClock::Now().AddSeconds(2 * 3600)); }
void Modules::SetSpinNextRewardTime(const engine::DateTime& t) { WriteText("SpinNextRewardTime", DateTimeText(t)); }

// Flags are kept as text and default to "true", so a store without them has a spin ready.
std::string Modules::FirstSpin() { return ReadText("FirstSpin", "true"); }
void Modules::SetFirstSpin(const std::string& v) { WriteText("FirstSpin", v); }

std::string Modules::IsSpinAvailable() { return ReadText("IsSpinAvailable", "true"); }
void Modules::SetIsSpinAvailable(const std::string& v) { WriteText("IsSpinAvailable", v); }

engine::DateTime Modules::DailyBonusTime() { return ReadMoment("DailyBonusTime", DeviceClock::Now()); }
void Modules::SetDailyBonusTime(const engine::DateTime& t) { WriteText("DailyBonusTime", DateTimeText(t)); }

engine::DateTime Modules::DailyBonusNextDayTime() { return ReadMoment("DailyBonusNextDayTime", DeviceClock::Now()); }
void Modules::SetDailyBonusNextDayTime(const engine::DateTime& t) { WriteText("DailyBonusNextDayTime", DateTimeText(t)); }

int Modules::DailyBonusDay() {
    engine::KeyValueStore* s = Store();
    return s ? s->GetInt("DailyBonusDay", 0) : 0;
}

void Modules::SetDailyBonusDay(int day) {
    if (engine::KeyValueStore* s = Store()) s->SetInt("DailyBonusDay", day);
}

// One passing test is enough. The flags must equal "true" exactly; other text counts as no.
bool Modules::IsSpinReady() {
    if (DeviceClock::Now() >= SpinNextRewardTime()) return true;
    if (IsSpinAvailable() == "true") return true;
    return FirstSpin() == "true";
}

// Asking also claims: a positive answer stores the new bonus time, so a second call right after it
// finds less than a day elapsed and returns false.
bool Modules::IsDailyBonus() {
    // Read once, so that the claim time and the next-day time lie exactly 86400 seconds apart.
    const engine::DateTime now = DeviceClock::Now();
    GameData* record = GameDataHandler::Current();
    if (!record) LOGW("Clock") << "no snapshot record: the collected-day count is not advanced";

    int day = DailyBonusDay();
    // Day 0 means no bonus has been taken yet, so the first one is granted without a time check.
    if (day == 0) {
        SetDailyBonusDay(1);
        SetDailyBonusTime(now);
        SetDailyBonusNextDayTime(now.AddSeconds(kSecondsPerDay));
        if (record) record->mDailyBonusCollectedDays = 1;
        return true;
    }

    // An unreadable last-bonus time would otherwise read as "now" forever and the bonus would
    // never come again; treating it as long past lets the next claim rewrite it.
    engine::DateTime last = ReadMoment("DailyBonusTime", engine::DateTime{1, 1, 1, 0, 0, 0});
    engine::KeyValueStore* s = Store();
    if (!s || !s->HasKey("DailyBonusTime")) last = now;
    // A full 24 hours must pass, not a change of calendar date: after a claim on Monday at 20:00,
    // Tuesday 19:59 is refused and 20:00 is granted. A clock set back before the last claim is
    // refused too.
    if (now < last.AddSeconds(kSecondsPerDay)) return false;

    // Moves one step per claim however many days were missed, and starts over after a week: 3
    // becomes 4, 7 becomes 8 and then 1. It does not return to 0, which would count as a first
    // claim.
    ++day;
    if (day > 7) day = 1;
    SetDailyBonusDay(day);
    SetDailyBonusTime(now);
    SetDailyBonusNextDayTime(now.AddSeconds(kSecondsPerDay));
    // Unlike the bonus day, this count does not wrap at 7.
    if (record) ++record->mDailyBonusCollectedDays;
    return true;
}
