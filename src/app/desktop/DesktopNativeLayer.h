#pragma once
// The device layer of the desktop build, drawn in the game itself: toasts are the in-game
// toast, the busy indicator and the alert dialog are in-game overlays, and a share copies the
// link for the player to paste (when the app gave a clipboard) and says so. There is no web
// view and no other app to look for; local notifications cannot be shown by a desktop game
// that is not running, so they are logged and kept as a schedule in the settings store (key
// "ScheduledNotifications", read by `lanedash state`) that shows what a phone would have
// scheduled. Whether another app is installed comes from the "installedApps" setting.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/sdk/NativeLayer.h"

namespace engine {
class World;
class KeyValueStore;
}
class ServiceOverlay;

class DesktopNativeLayer : public engine::NativeLayer {
public:
    struct Notification {
        int64_t delayMilliseconds = 0;
        std::string title, message;
        std::string due;  // the local date-time it would show, "YYYY-MM-DDTHH:MM:SS"
    };
    static constexpr const char* kScheduleKey = "ScheduledNotifications";

    explicit DesktopNativeLayer(engine::World& world) : world_(world) {}

    void Call(std::string_view method, const std::vector<engine::NativeArg>& args = {}) override;
    bool CallBool(std::string_view method, const std::vector<engine::NativeArg>& args = {}) override;
    // An open dialog closes as "no".
    bool OnBackKey() override;

    // Puts a text on the system clipboard; true when it did. The window's back end sets it.
    std::function<bool(const std::string&)> copyToClipboard;

    // Notifications scheduled and not cancelled, by id.
    const std::map<int, Notification>& scheduledNotifications() const { return notifications_; }
    // The schedule kept in `store`, as a JSON array of {id, due, title, message}; "[]" when
    // there is none or it is unreadable.
    static std::string ScheduleJson(const engine::KeyValueStore& store);
    const std::string& receiver() const { return receiver_; }

private:
    ServiceOverlay* Overlay();
    void Share(const std::string& link);
    // Writes the schedule to the store (read from it first, once, so a schedule left by an
    // earlier session is kept until it is cancelled).
    void LoadSchedule();
    void SaveSchedule();
    bool scheduleLoaded_ = false;

    engine::World& world_;
    std::string receiver_ = "PluginManager";
    std::map<int, Notification> notifications_;
};
