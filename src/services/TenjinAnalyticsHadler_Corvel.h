#pragma once
// Tenjin: every mark is a sent event; a level is its value, as text.
#include <map>
#include <string>

#include "services/AnalyticsProviderHandler.h"

class TenjinAnalyticsHadler_Corvel : public AnalyticsProviderHandler {
public:
    inline static TenjinAnalyticsHadler_Corvel* Instance = nullptr;
    // The SDK's name in the app's seams.
    static constexpr const char* kService = "tenjin";
    std::string API_Key;

    void Awake() override;
    void OnDestroy() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, int levelNo) override;
};
