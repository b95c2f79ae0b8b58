#pragma once
// The engine maker's analytics service: every mark is a custom event; a level rides along
// under the event's own name.
#include <map>
#include <string>

#include "services/AnalyticsProviderHandler.h"

class LumoAnalyticsHandler_Corvel : public AnalyticsProviderHandler {
public:
    inline static LumoAnalyticsHandler_Corvel* Instance = nullptr;
    // The SDK's name in the app's seams.
    static constexpr const char* kService = "lumo";

    void Awake() override;
    void OnDestroy() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, int levelNo) override;
};
