#include "services/LocalNotificationHandler_Corvel.h"

#include <charconv>

#include "platform/core/Application.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/ServiceSettings.h"
#include "state/GameConstants_Corvel.h"
#include "state/SaveLoadData.h"

namespace {

bool BridgeReady() { return CorvelLibHandler_Corvel::Instance && CorvelLibHandler_Corvel::Instance->nativeFunctionalities; }

} // namespace

void LocalNotificationHandler_Corvel::Awake() {
    Instance = this;
    if (notificationTexts.empty()) notificationTexts = ServiceSettings::Shared().notificationTexts;
    pauseListener_ = engine::Application::AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
}

void LocalNotificationHandler_Corvel::OnDestroy() {
    engine::Application::RemovePauseListener(pauseListener_);
    if (Instance == this) Instance = nullptr;
}

void LocalNotificationHandler_Corvel::OnApplicationPause(bool paused) {
    if (paused)
        ScheduleNotifications();
    else
        CancelNotifications();
}

void LocalNotificationHandler_Corvel::ScheduleNotifications() {
    if (!BridgeReady() || notificationTexts.empty()) return;
    for (int i = 1; i <= static_cast<int>(notificationTexts.size()); ++i) {
        currentNotification = notificationTexts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(notificationTexts.size())))];
        ScheduleNotification(i, currentNotification);
    }
    // The app may be killed in the background: the ids must be on disk to be cancelled later.
    if (engine::KeyValueStore* store = SaveLoadData::Store()) store->Save();
}

void LocalNotificationHandler_Corvel::ScheduleNotification(int day, const std::string& notificationText) {
    if (!BridgeReady()) return;
    notificationId = kFirstId + day;
    if (engine::KeyValueStore* store = SaveLoadData::Store()) {
        notificationString = store->GetString(GameConstants_Corvel::NOTIFICATION_IDS, "") + std::to_string(notificationId) + "#";
        store->SetString(GameConstants_Corvel::NOTIFICATION_IDS, notificationString);
    }
    CorvelLibHandler_Corvel::Instance->SetLocalNotification(notificationId, DaysToMilliSeconds(day), notificationText);
}

void LocalNotificationHandler_Corvel::CancelNotifications() {
    engine::KeyValueStore* store = SaveLoadData::Store();
    // Without the device layer nothing can be cancelled; the ids stay noted for a later try.
    if (!store || !BridgeReady()) return;
    notificationString = store->GetString(GameConstants_Corvel::NOTIFICATION_IDS, "");
    allNotifications.clear();
    size_t start = 0;
    while (start <= notificationString.size()) {
        size_t end = notificationString.find('#', start);
        if (end == std::string::npos) end = notificationString.size();
        if (end > start) allNotifications.push_back(notificationString.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& entry : allNotifications) {
        int id = 0;
        auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), id);
        bool whole = ec == std::errc() && ptr == entry.data() + entry.size();
        if (!whole || id <= 0) {
            LOGW("Notifications") << "\"" << GameConstants_Corvel::NOTIFICATION_IDS << "\" holds an entry that is not an id; skipped";
            continue;
        }
        CorvelLibHandler_Corvel::Instance->CancelNotification(id);
    }
    if (!notificationString.empty()) {
        store->SetString(GameConstants_Corvel::NOTIFICATION_IDS, "");
        store->Save();
    }
}
