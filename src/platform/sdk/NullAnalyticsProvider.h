#pragma once
// An analytics provider that sends nothing: every event is dropped.
#include "platform/sdk/AnalyticsProvider.h"

namespace engine {

class NullAnalyticsProvider : public AnalyticsProvider {
public:
    const char* name() const override { return "none"; }
    void LogEvent(const std::string& event) override {}
    void LogEvent(const std::string& event, int levelNo) override {}
};

} // namespace engine
