#pragma once
// Flurry: every mark is a logged event; a level rides along as text under the event's own
// name. The API key is a setting (never logged), "ANDROID_API_KEY" until it is read.
#include <map>
#include <string>

#include "services/AnalyticsProviderHandler.h"

class FlurryAnalyticsHandler_Corvel : public AnalyticsProviderHandler {
public:
    inline static FlurryAnalyticsHandler_Corvel* Instance = nullptr;
    // The SDK's name in the app's seams.
    static constexpr const char* kService = "flurry";
    std::string APIKey;
    std::string FLURRY_API_KEY = "ANDROID_API_KEY";

    void Awake() override;
    void OnDestroy() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, int levelNo) override;
};
