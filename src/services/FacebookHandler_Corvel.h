#pragma once
// The social network's app events: every mark is an app event worth 1, sent only once the
// social SDK has started; a level rides along under the event's own name.
#include <map>
#include <string>

#include "services/AnalyticsProviderHandler.h"

class FacebookHandler_Corvel : public AnalyticsProviderHandler {
public:
    inline static FacebookHandler_Corvel* Instance = nullptr;
    // The SDK's name in the app's seams.
    static constexpr const char* kService = "facebook";

    void Awake() override;
    void OnDestroy() override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, int levelNo) override;
};
