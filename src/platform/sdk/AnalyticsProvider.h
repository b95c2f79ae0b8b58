#pragma once
// One analytics service as the fan-out uses it: an event name, with or without a level
// number. A provider that cannot send (no SDK, not initialised, no connection) drops the
// event quietly; it never throws and never stops the providers after it.
#include <string>

namespace engine {

class AnalyticsProvider {
public:
    virtual ~AnalyticsProvider() = default;
    virtual const char* name() const = 0;
    virtual void LogEvent(const std::string& event) = 0;
    virtual void LogEvent(const std::string& event, int levelNo) = 0;
};

} // namespace engine
