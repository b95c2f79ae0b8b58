/*
 * Forwards marks to the social SDK through Send and drops those that arrive before it is
 * initialized.
 */
#include "services/FacebookHandler_Corvel.h"

#include "platform/core/Log.h"
#include "services/ServiceSettings.h"

void FacebookHandler_Corvel::Awake() {
    Instance = this;
}

void FacebookHandler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FacebookHandler_Corvel::LogEvent(const std::string& name) {
    if (sdk() && sdk()->IsInitialized()) Send("logAppEvent", name, {Number("valueToSum", 1)});
}

void FacebookHandler_Corvel::LogEvent(const std::string& name, int levelNo) {
    // LogEvent("win", 7) sends valueToSum 1 and win 7.
    if (sdk() && sdk()->IsInitialized()) Send("logAppEvent", name, {Number("valueToSum", 1), Number(name, levelNo)});
}
