#include "services/LumoAnalyticsHandler_Corvel.h"

#include "platform/core/Log.h"
#include "services/ServiceSettings.h"

void LumoAnalyticsHandler_Corvel::Awake() {
    Instance = this;
}

void LumoAnalyticsHandler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LumoAnalyticsHandler_Corvel::LogEvent(const std::string& name) {
    Send("customEvent", name);
}

void LumoAnalyticsHandler_Corvel::LogEvent(const std::string& name, int levelNo) {
    Send("customEvent", name, {Number(name, levelNo)});
}
