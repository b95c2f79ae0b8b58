/*
 * Turns calendar dates into a count of seconds and back, which is what adding to dates and
 * comparing them rest on. TotalSeconds goes through DaysFromCivil and FromTotalSeconds through
 * CivilFromDays, so the two helpers must stay exact inverses, with day 0 at 0001-01-01. ParseIso
 * passes on only dates that IsValid accepts; the conversions check no ranges themselves. The two
 * clocks supply a current DateTime, one from the machine and one computed from a start.
 */
#include "platform/core/Clock.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

// Days from 0001-01-01 to y-m-d (proleptic Gregorian), after Howard Hinnant's civil algorithms.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last and the month formula needs no leap
    // case. 0001-01-01 becomes year 0, day-of-year 306, and 306 - 719468 + 719162 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // shift 1970 -> 0001
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z -= 719162;  // back to days since 1970-01-01
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing. Day 1460 of an era is a 29 February: 1460 - 1 =
    // 1459, and 1459 / 365 gives year 3, where a plain division would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

} // namespace

int64_t DateTime::TotalSeconds() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromTotalSeconds(int64_t s) {
    // Rounds towards the earlier day, so the remainder is never negative: -1 gives day -1 and
    // 86399 seconds, which is 23:59:59 of the day before.
    int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    int64_t rem = s - days * 86400;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Adding 7 lifts the negative remainder of a day before year 1; adding 1 makes day 0 a Monday
    // (1).
    return static_cast<int>((days % 7 + 7 + 1) % 7);
}

int DateTime::DayOfYear() const {
    return static_cast<int>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - DaysFromCivil(year, 1, 1)) + 1;
}

int DateTime::DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

bool DateTime::IsValid(int y, int mo, int d, int h, int mi, int s) {
    return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 && h < 24 && mi >= 0 && mi < 60 &&
           s >= 0 && s < 60;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    // The exact length keeps every index below in range, and refuses a zone suffix or fractions of
    // a second.
    if (text.size() != 19) return std::nullopt;
    auto num = [&](size_t at, size_t len, int& out) {
        out = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    DateTime t;
    if (!num(0, 4, t.year) || text[4] != '-' || !num(5, 2, t.month) || text[7] != '-' || !num(8, 2, t.day) ||
        (text[10] != 'T' && text[10] != ' ') || !num(11, 2, t.hour) || text[13] != ':' || !num(14, 2, t.minute) || text[16] != ':' ||
        !num(17, 2, t.second))
        return std::nullopt;
    if (!IsValid(t.year, t.month, t.day, t.hour, t.minute, t.second)) return std::nullopt;
    return t;
}

std::string DateTime::ToIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

DateTime SystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

DateTime FixedClock::Now() const {
    // Fractions of a second are dropped; without a source only Set and Advance move this clock.
    int64_t elapsed = elapsed_ ? static_cast<int64_t>(elapsed_()) : 0;
    return start_.AddSeconds(elapsed + offset_);
}

} // namespace engine
