/*
 * Reads the API key from the settings in Awake and passes marks to Send as "logEvent" calls.
 */
#include "services/FlurryAnalyticsHandler_Corvel.h"

#include "platform/core/Log.h"
#include "services/ServiceSettings.h"

void FlurryAnalyticsHandler_Corvel::Awake() {
    Instance = this;
    APIKey = ServiceSettings::Shared().Sdk("flurry", "APIKey");
    FLURRY_API_KEY = APIKey;
}

void FlurryAnalyticsHandler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FlurryAnalyticsHandler_Corvel::LogEvent(const std::string& name) {
    Send("logEvent", name);
}

void FlurryAnalyticsHandler_Corvel::LogEvent(const std::string& name, int levelNo) {
    // Level 7 leaves as the string "7", keyed by the event name.
    Send("logEvent", name, {Text(name, std::to_string(levelNo))});
}
