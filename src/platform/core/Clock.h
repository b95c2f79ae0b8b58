#pragma once
// Wall-clock dates for timed rewards. The game reads the local clock through Clock so tests and
// `--now` can set it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local calendar date-time, to the second, without a zone.
struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Seconds since 0001-01-01 00:00:00 on the proleptic Gregorian calendar.
    int64_t TotalSeconds() const;
    static DateTime FromTotalSeconds(int64_t s);
    DateTime AddSeconds(int64_t s) const { return FromTotalSeconds(TotalSeconds() + s); }
    DateTime AddDays(int64_t d) const { return AddSeconds(d * 86400); }
    DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    // 0 = Sunday.
    int DayOfWeek() const;
    int DayOfYear() const;
    static bool IsValid(int y, int mo, int d, int h, int mi, int s);
    static int DaysInMonth(int year, int month);
    // "YYYY-MM-DDTHH:MM:SS" (a space also separates); nullopt when malformed or out of range.
    static std::optional<DateTime> ParseIso(std::string_view text);
    std::string ToIso() const;
    auto operator<=>(const DateTime& o) const { return TotalSeconds() <=> o.TotalSeconds(); }
    bool operator==(const DateTime& o) const { return TotalSeconds() == o.TotalSeconds(); }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    DateTime Now() const override;
};

// A start instant plus however many seconds a source reports (the simulation's unscaled
// time for headless runs; a settable value for tests).
class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime start, std::function<double()> elapsed = {}) : start_(start), elapsed_(std::move(elapsed)) {}
    DateTime Now() const override;
    void Set(DateTime t) { start_ = t; offset_ = 0; }
    void Advance(int64_t seconds) { offset_ += seconds; }

private:
    DateTime start_;
    std::function<double()> elapsed_;
    int64_t offset_ = 0;
};

} // namespace engine
