/*
 * Passes both kinds of mark to Send as "designEvent" calls; a plain mark carries no parameters, so
 * only a level mark has a value.
 */
#include "services/GameAnalytics_Handler_Corvel.h"

#include "platform/core/Log.h"
#include "services/ServiceSettings.h"

void GameAnalytics_Handler_Corvel::Awake() {
    Instance = this;
}

void GameAnalytics_Handler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameAnalytics_Handler_Corvel::LogEvent(const std::string& name) {
    Send("designEvent", name);
}

void GameAnalytics_Handler_Corvel::LogEvent(const std::string& name, int levelNo) {
    Send("designEvent", name, {Number("value", levelNo)});
}
