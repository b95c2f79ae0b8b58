#pragma once
// The server's clock as a local calendar date and time. The routes read it through a function
// so that tests and `--now` can set the day the daily word and the item mission rotate by.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct CivilTime {
    int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;

    bool operator==(const CivilTime&) const = default;
};

using ServerClock = std::function<CivilTime()>;

// Days since 1 January 1970 of the calendar date (negative before it); any valid date.
std::int64_t DayNumber(const CivilTime& t);
// The local date and time of `t`.
CivilTime LocalCivilTime(std::time_t t);
// The machine's local clock.
ServerClock SystemClock();
// A clock that reads `start` now and runs on in real time from there.
ServerClock ClockStartingAt(const CivilTime& start);
// "YYYY-MM-DDTHH:MM:SS" (the game's own `--now` form); nothing for any other text or an
// impossible date.
std::optional<CivilTime> ParseCivilTime(std::string_view text);
// The time service's reply: day-month-year#hour:minute:second, no leading zeros
// ("5-1-2026#7:3:9").
std::string TimeReply(const CivilTime& t);

} // namespace server
