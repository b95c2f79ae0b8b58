#pragma once
// One analytics service's SDK as the game uses it: each call is the SDK's own call by name
// ("logEvent", "trackEvent" ...) with an event name and a few parameters. Which call an event
// becomes is the game's provider handler's business. An SDK that cannot send (not started, no
// connection) drops the call quietly; it never stops the services called after it.
#include <string>
#include <vector>

namespace engine {

class AnalyticsProvider {
public:
    // One parameter: a key and its value, sent as a number or as text.
    struct Parameter {
        std::string key;
        std::string value;
        bool isNumber = false;
        bool operator==(const Parameter&) const = default;
    };
    using Parameters = std::vector<Parameter>;

    virtual ~AnalyticsProvider() = default;
    virtual const char* name() const = 0;
    // Starts the SDK; a service that needs starting sends nothing before.
    virtual void Initialize() {}
    virtual bool IsInitialized() const { return true; }
    virtual void Send(const std::string& call, const std::string& eventName, const Parameters& parameters) = 0;
};

} // namespace engine
