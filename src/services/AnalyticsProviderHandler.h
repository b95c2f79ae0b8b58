#pragma once
// The game's side of one analytics service: it starts the service's SDK and turns each page
// mark into that SDK's own call, as the service's handler says. The fan-out calls the seven
// handlers in a fixed order (AnalyticsHandler_Corvel).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/sdk/AnalyticsProvider.h"

class AnalyticsProviderHandler : public engine::Component {
public:
    using Parameters = engine::AnalyticsProvider::Parameters;

    // Takes the SDK (the null one when given none) and starts it when this handler starts.
    void Attach(std::unique_ptr<engine::AnalyticsProvider> sdk);
    engine::AnalyticsProvider* sdk() const { return sdk_.get(); }
    void Start() override;

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, int levelNo) = 0;

protected:
    void Send(const std::string& call, const std::string& name, const Parameters& parameters = {});
    static engine::AnalyticsProvider::Parameter Number(const std::string& key, int value) { return {key, std::to_string(value), true}; }
    static engine::AnalyticsProvider::Parameter Text(const std::string& key, const std::string& value) { return {key, value, false}; }

private:
    std::unique_ptr<engine::AnalyticsProvider> sdk_;
};
