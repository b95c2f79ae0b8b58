/*
 * Supplies local civil time as a callable clock, either the machine's or one started at a chosen
 * moment, and converts dates to day numbers and text. ParseCivilTime checks a text and yields the
 * CivilTime that ClockStartingAt can start from.
 */
#include "server/ServerClock.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace server {

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

} // namespace

// 5 January 2026 counts as year 2025, month index 10: era 5, day 9441 of the era, so 730485 + 9441
// - 719468 = 20458.
std::int64_t DayNumber(const CivilTime& t) {
    // Days from the civil date, counting in 400-year eras that start on 1 March.
    const std::int64_t y = t.year - (t.month <= 2 ? 1 : 0);
    // Subtracting 399 makes the division round down for negative years too.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // March becomes 0 and February 11, which puts the leap day at the year's end.
    const std::int64_t mp = (t.month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + t.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilTime LocalCivilTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

ServerClock SystemClock() {
    return [] { return LocalCivilTime(std::time(nullptr)); };
}

ServerClock ClockStartingAt(const CivilTime& start) {
    std::tm tm{};
    tm.tm_year = start.year - 1900;
    tm.tm_mon = start.month - 1;
    tm.tm_mday = start.day;
    tm.tm_hour = start.hour;
    tm.tm_min = start.minute;
    tm.tm_sec = start.second;
    // -1 lets mktime work out whether daylight saving time applies.
    tm.tm_isdst = -1;
    const std::time_t origin = std::mktime(&tm);
    // The steady clock keeps later changes of the system time from shifting this one.
    const auto began = std::chrono::steady_clock::now();
    return [origin, began] {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
        return LocalCivilTime(origin + static_cast<std::time_t>(elapsed.count()));
    };
}

std::optional<CivilTime> ParseCivilTime(std::string_view text) {
    // The length is tested first, so the fixed positions read here and below exist.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto number = [&](size_t at, size_t len) -> int {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) {
            // -1 falls outside every range checked below, so a non-digit rejects the text.
            if (text[i] < '0' || text[i] > '9') return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    CivilTime t{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    // The month is checked before DaysInMonth uses it.
    if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
        t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string TimeReply(const CivilTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d#%d:%d:%d", t.day, t.month, t.year, t.hour, t.minute, t.second);
    return text;
}

} // namespace server
