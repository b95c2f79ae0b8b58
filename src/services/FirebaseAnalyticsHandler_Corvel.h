#pragma once
// Firebase Analytics: every mark is a logged event; a level rides along as "level_no".
#include <map>
#include <string>

#include "services/AnalyticsProviderHandler.h"

class FirebaseAnalyticsHandler_Corvel : public AnalyticsProviderHandler {
public:
    inline static FirebaseAnalyticsHandler_Corvel* Instance = nullptr;
    // The SDK's name in the app's seams.
    static constexpr const char* kService = "firebase";

    void Awake() override;
    void OnDestroy() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, int levelNo) override;
};
