/*
 * Turns a time service reply into a date-time and builds a clock on one. FromReply hands the body
 * of a successful response to Parse, which trims it, splits it at its single '#' and checks the
 * six fields; a failure on the way ends in the device time the caller passed in. MakeClock uses
 * neither and runs on from whichever moment it is given.
 */
#include "state/ServerTime.h"

#include <vector>

#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Exactly three decimal fields separated by `sep`, each one to six digits.
bool SplitThree(std::string_view text, char sep, int out[3]) {
    int field = 0;
    int digits = 0;
    int value = 0;
    for (char c : text) {
        if (c == sep) {
            // Fails on an empty field or a third separator: "5--3" stops at its second '-' with
            // digits still 0.
            if (digits == 0 || field == 2) return false;
            out[field++] = value;
            value = 0;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            // Six digits keep value at 999999 or less, so it cannot overflow an int.
            if (++digits > 6) return false;
            value = value * 10 + (c - '0');
        } else {
            return false;
        }
    }
    // No separator follows the last field, so it is stored here; "5-3" arrives with field at 1 and
    // fails.
    if (digits == 0 || field != 2) return false;
    out[2] = value;
    return true;
}

} // namespace

std::optional<engine::DateTime> ServerTime::Parse(std::string_view reply) {
    std::string_view text = Trim(reply);
    size_t hash = text.find('#');
    if (hash == std::string_view::npos || text.find('#', hash + 1) != std::string_view::npos) return std::nullopt;
    int date[3], time[3];
    if (!SplitThree(text.substr(0, hash), '-', date) || !SplitThree(text.substr(hash + 1), ':', time)) return std::nullopt;
    // The reply puts the day first and DateTime the year: "5-3-2027" is split into {5, 3, 2027}
    // and passed as 2027, 3, 5.
    if (!engine::DateTime::IsValid(date[2], date[1], date[0], time[0], time[1], time[2])) return std::nullopt;
    return engine::DateTime{date[2], date[1], date[0], time[0], time[1], time[2]};
}

engine::DateTime ServerTime::FromReply(const engine::HttpResponse* response, const engine::DateTime& deviceNow) {
    if (!response || !response->ok()) {
        std::string why = !response ? "offline" : !response->error.empty() ? response->error : "status " + std::to_string(response->status);
        LOGI("ServerTime") << "no server time (" << why << "); using the device clock";
        return deviceNow;
    }
    if (auto t = Parse(response->body)) return *t;
    LOGW("ServerTime") << "malformed server time reply; using the device clock";
    return deviceNow;
}

std::unique_ptr<engine::Clock> ServerTime::MakeClock(const engine::DateTime& base, std::function<double()> secondsSinceBase) {
    return std::make_unique<engine::FixedClock>(base, std::move(secondsSinceBase));
}
