#pragma once
// Adjust: only marks with an event token of their own are sent, as that token (with the level
// as the callback parameter "level"); the others are left out. The app token and the event
// tokens are settings (never logged): "AppToken" and "environment" under sdk.adjust, the
// tokens by event name under sdk.adjustEvents.
#include <map>
#include <string>

#include "services/AnalyticsProviderHandler.h"

class AdjustAnalytics_Corvel : public AnalyticsProviderHandler {
public:
    inline static AdjustAnalytics_Corvel* Instance = nullptr;
    // The SDK's name in the app's seams.
    static constexpr const char* kService = "adjust";
    std::string AppToken;
    std::string environment = "Production";
    // Event name to event token; names without a token are not sent.
    std::map<std::string, std::string> eventsKeys;

    void Awake() override;
    void OnDestroy() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, int levelNo) override;
};
