/*
 * Passes each mark to Send as a "logEvent" call with no readiness check of its own; Instance is
 * cleared only by the object that currently holds it.
 */
#include "services/FirebaseAnalyticsHandler_Corvel.h"

#include "platform/core/Log.h"
#include "services/ServiceSettings.h"

void FirebaseAnalyticsHandler_Corvel::Awake() {
    Instance = this;
}

void FirebaseAnalyticsHandler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FirebaseAnalyticsHandler_Corvel::LogEvent(const std::string& name) {
    Send("logEvent", name);
}

void FirebaseAnalyticsHandler_Corvel::LogEvent(const std::string& name, int levelNo) {
    Send("logEvent", name, {Number("level_no", levelNo)});
}
