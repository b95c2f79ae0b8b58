#pragma once
// The comeback notifications: when the app goes to the background it schedules one
// notification a day for as many days as it has texts (ids 1001, 1002 ...), each with a text
// drawn at random, and notes the ids in the settings key "NotificationIds" ("1001#1002#");
// when the app comes back, and when the bridge starts, it cancels every noted id and clears
// the key. So a player who keeps playing is never reminded to play.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class LocalNotificationHandler_Corvel : public engine::Component {
public:
    inline static LocalNotificationHandler_Corvel* Instance = nullptr;
    static constexpr int kFirstId = 1000;

    // Screen setup; empty takes the texts of the settings.
    std::vector<std::string> notificationTexts;
    std::string notificationString;
    int notificationId = 0;
    std::vector<std::string> allNotifications;
    std::string currentNotification;

    void Awake() override;
    void OnDestroy() override;

    // Needs the bridge and its device layer; does nothing without them.
    void ScheduleNotifications();
    void CancelNotifications();
    // Schedules id kFirstId + day, `day` days from now, and notes the id.
    void ScheduleNotification(int day, const std::string& notificationText);
    void OnApplicationPause(bool paused);

    static int64_t DaysToMilliSeconds(int64_t days) { return SecondsToMilliSeconds(MinutesToSeconds(HoursToMinutes(DaysToHours(days)))); }
    static int64_t HoursToMilliSeconds(int64_t hours) { return SecondsToMilliSeconds(MinutesToSeconds(HoursToMinutes(hours))); }
    static int64_t DaysToHours(int64_t days) { return days * 24; }
    static int64_t HoursToMinutes(int64_t hours) { return hours * 60; }
    static int64_t MinutesToSeconds(int64_t minutes) { return minutes * 60; }
    static int64_t SecondsToMilliSeconds(int64_t seconds) { return seconds * 1000; }

private:
    int pauseListener_ = 0;
};
