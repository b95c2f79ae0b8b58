/*
 * Turns each analytics mark into a "sendEvent" call through the base class's Send, with the level
 * number attached as text when given.
 */
#include "services/TenjinAnalyticsHadler_Corvel.h"

#include "platform/core/Log.h"
#include "services/ServiceSettings.h"

void TenjinAnalyticsHadler_Corvel::Awake() {
    Instance = this;
    API_Key = ServiceSettings::Shared().Sdk("tenjin", "API_Key");
}

void TenjinAnalyticsHadler_Corvel::OnDestroy() {
    // A newer instance may hold the pointer by now, so only its current holder clears it.
    if (Instance == this) Instance = nullptr;
}

void TenjinAnalyticsHadler_Corvel::LogEvent(const std::string& name) {
    Send("sendEvent", name);
}

void TenjinAnalyticsHadler_Corvel::LogEvent(const std::string& name, int levelNo) {
    Send("sendEvent", name, {Text("value", std::to_string(levelNo))});
}
