#pragma once
// The game server's clock. Its time service answers "day-month-year#hour:minute:second"
// (leading zeros optional, e.g. "5-3-2027#14:7:9"); the hub's clock is that moment plus the
// seconds since the application started. Without a usable reply the device clock stands in.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Clock.h"

namespace engine {
struct HttpResponse;
}

class ServerTime {
public:
    // nullopt for anything but a well-formed, real date-time (surrounding white space allowed).
    static std::optional<engine::DateTime> Parse(std::string_view reply);
    // The server's moment from a finished request, or the device's when the request failed or
    // the reply is malformed (logged).
    static engine::DateTime FromReply(const engine::HttpResponse* response, const engine::DateTime& deviceNow);
    // A clock that runs on from `base` by `secondsSinceBase`.
    static std::unique_ptr<engine::Clock> MakeClock(const engine::DateTime& base, std::function<double()> secondsSinceBase);
};
