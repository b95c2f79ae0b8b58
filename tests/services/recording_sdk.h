#pragma once
// An analytics SDK that keeps each call as one line "service:call name k=v ...", for tests
// that watch what the fan-out sent where.
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsProvider.h"

namespace servicestest {

class RecordingSdk : public engine::AnalyticsProvider {
public:
    RecordingSdk(std::string service, std::vector<std::string>* log, bool initialized = true)
        : service_(std::move(service)), log_(log), initialized_(initialized) {}
    const char* name() const override { return service_.c_str(); }
    bool IsInitialized() const override { return initialized_; }
    void Send(const std::string& call, const std::string& eventName, const Parameters& parameters) override {
        std::string line = service_ + ":" + call + " " + eventName;
        for (const auto& p : parameters) line += " " + p.key + "=" + (p.isNumber ? p.value : "'" + p.value + "'");
        log_->push_back(line);
    }

private:
    std::string service_;
    std::vector<std::string>* log_;
    bool initialized_;
};

} // namespace servicestest
