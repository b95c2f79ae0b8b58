#pragma once
// GameAnalytics: every mark is a design event; a level is its value.
#include <map>
#include <string>

#include "services/AnalyticsProviderHandler.h"

class GameAnalytics_Handler_Corvel : public AnalyticsProviderHandler {
public:
    inline static GameAnalytics_Handler_Corvel* Instance = nullptr;
    // The SDK's name in the app's seams.
    static constexpr const char* kService = "gameanalytics";

    void Awake() override;
    void OnDestroy() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, int levelNo) override;
};
