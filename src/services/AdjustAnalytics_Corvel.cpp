/*
 * Looks up each event name in a token table filled from the settings at Awake, and sends the token
 * in place of the name. Events logged before Awake find an empty table and are dropped.
 */
#include "services/AdjustAnalytics_Corvel.h"

#include "platform/core/Log.h"
#include "services/ServiceSettings.h"

void AdjustAnalytics_Corvel::Awake() {
    Instance = this;
    const ServiceSettings& s = ServiceSettings::Shared();
    AppToken = s.Sdk("adjust", "AppToken");
    // An empty setting leaves the default environment in place.
    if (std::string e = s.Sdk("adjust", "environment"); !e.empty()) environment = e;
    if (auto it = s.sdk.find("adjustEvents"); it != s.sdk.end())
        for (auto& [event, token] : it->second)
            if (!token.empty()) eventsKeys[event] = token;
}

void AdjustAnalytics_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdjustAnalytics_Corvel::LogEvent(const std::string& name) {
    auto it = eventsKeys.find(name);
    if (it == eventsKeys.end()) return;
    Send("trackEvent", it->second);
    LOGD("Analytics") << "Adjust event " << name << " called";
}

void AdjustAnalytics_Corvel::LogEvent(const std::string& name, int levelNo) {
    auto it = eventsKeys.find(name);
    if (it == eventsKeys.end()) return;
    // Level 7 travels as the text "7" under "level".
    Send("trackEvent", it->second, {Text("level", std::to_string(levelNo))});
}
