#pragma once
// An analytics service this build has no SDK for: it never starts and every call is dropped.
#include "platform/sdk/AnalyticsProvider.h"

namespace engine {

class NullAnalyticsProvider : public AnalyticsProvider {
public:
    const char* name() const override { return "none"; }
    bool IsInitialized() const override { return false; }
    void Send(const std::string& call, const std::string& eventName, const Parameters& parameters) override {}
};

} // namespace engine
