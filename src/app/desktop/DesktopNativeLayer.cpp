/*
 * Turns method names with loose argument lists into overlay actions, log lines or changes to a
 * notification schedule. The schedule lives in notifications_ and is mirrored as JSON in the
 * settings store: LoadSchedule brings in the stored entries before the first change, and
 * SaveSchedule then writes the whole map back. Stored text is read through ScheduleJson, which
 * drops malformed entries, so LoadSchedule can convert the fields without checking them again.
 */
#include "app/desktop/DesktopNativeLayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/AlertDialogPopup.h"
#include "services/BusyIndicator.h"
#include "services/ServiceOverlay.h"
#include "services/ServiceSettings.h"
#include "services/ToastPopupScript.h"

ServiceOverlay* DesktopNativeLayer::Overlay() { return ServiceOverlay::Of(world_); }

void DesktopNativeLayer::Call(std::string_view method, const std::vector<engine::NativeArg>& args) {
    if (method == "Initilize") {
        receiver_ = Text(args, 0, receiver_);
    } else if (method == "createNotificationChannel") {
        LOGD("Native") << "notification channel \"" << Text(args, 2) << "\" ready";
    } else if (method == "showMessage") {
        Overlay()->toast->Show(Text(args, 0));
    } else if (method == "showLoading") {
        Overlay()->busy->Show(Text(args, 0), Text(args, 1));
    } else if (method == "dismissLoading") {
        Overlay()->busy->Hide();
    } else if (method == "showAlertDialog") {
        // The sink and the receiver are copied as the dialog opens, so a later change of receiver_
        // does not redirect an answer still pending. Without a sink the answer is dropped.
        Overlay()->dialog->Open(Text(args, 0), Text(args, 1), Text(args, 2), Text(args, 3),
                                [sink = answerSink(), receiver = receiver_](bool yes) {
                                    if (sink) sink(receiver, "AlertCallback", yes ? "yes" : "no");
                                });
    } else if (method == "nativeShare") {
        LOGI("Native") << "share to " << Text(args, 0) << ": no such app on this platform; offering the link instead";
        Share(Text(args, 1));
    } else if (method == "nativeIntentShare") {
        Share(Text(args, 0));
    } else if (method == "showWebView") {
        if (args.empty())
            LOGI("Native") << "no web view on this platform; the exit page is not shown";
        else
            LOGI("Native") << "no web view on this platform; the exit page is not preloaded";
    } else if (method == "hideWebView") {
        LOGD("Native") << "no web view to hide";
    } else if (method == "SetNotification") {
        // Loading has to come before the change, or saving would overwrite what an earlier session
        // left in the store.
        LoadSchedule();
        int id = static_cast<int>(Number(args, 0));
        Notification n{Number(args, 1), Text(args, 2), Text(args, 3), {}};
        // Whole seconds only: 90500 ms counts as 90 s. Without a clock the due time stays an empty
        // string, which ScheduleJson still accepts.
        if (engine::Clock* clock = world_.services().clock) n.due = clock->Now().AddSeconds(n.delayMilliseconds / 1000).ToIso();
        LOGI("Native") << "notification " << id << " would show in " << n.delayMilliseconds / 1000 << " s: " << n.message;
        // An id already scheduled is replaced. The move comes after the log line, which still
        // needs the message.
        notifications_[id] = std::move(n);
        SaveSchedule();
    } else if (method == "CancelNotification") {
        LoadSchedule();
        int id = static_cast<int>(Number(args, 0));
        // An unknown id erases nothing, and the store is then not rewritten.
        if (notifications_.erase(id)) {
            LOGI("Native") << "notification " << id << " cancelled";
            SaveSchedule();
        }
    } else {
        LOGW("Native") << "the desktop layer has no method \"" << method << "\"";
    }
}

bool DesktopNativeLayer::CallBool(std::string_view method, const std::vector<engine::NativeArg>& args) {
    if (method == "isAppInstalled") {
        // Names must match a listed entry exactly, including case.
        const auto& installed = ServiceSettings::Shared().installedApps;
        return std::find(installed.begin(), installed.end(), Text(args, 0)) != installed.end();
    }
    LOGW("Native") << "the desktop layer has no method \"" << method << "\"";
    return false;
}

// True means the key was used up here; with no dialog open it is left to the caller.
bool DesktopNativeLayer::OnBackKey() {
    ServiceOverlay* overlay = ServiceOverlay::Of(world_);
    if (!overlay->dialog->IsOpen()) return false;
    overlay->dialog->Answer(false);
    return true;
}

void DesktopNativeLayer::Share(const std::string& link) {
    if (link.empty()) {
        LOGW("Native") << "share without a link; nothing to share";
        return;
    }
    // A missing clipboard function and a failed copy end the same way: the link itself is shown in
    // the toast.
    if (copyToClipboard && copyToClipboard(link)) {
        LOGI("Native") << "share link copied to the clipboard";
        Overlay()->toast->Show("Link copied");
        return;
    }
    LOGI("Native") << "share link: " << link;
    Overlay()->toast->Show("Share this link: " + link);
}

void DesktopNativeLayer::LoadSchedule() {
    if (scheduleLoaded_) return;
    // Set before the store is looked up, so there is one attempt per layer even when no store is
    // present.
    scheduleLoaded_ = true;
    engine::KeyValueStore* store = world_.services().store;
    if (!store) return;
    auto j = nlohmann::json::parse(ScheduleJson(*store), nullptr, false);
    if (!j.is_array()) return;
    // For a repeated id the first stored entry wins. The delay is not stored, so loaded entries
    // carry 0 and only their due time has meaning.
    for (const auto& e : j) notifications_.try_emplace(e["id"].get<int>(), Notification{0, e["title"], e["message"], e["due"]});
}

void DesktopNativeLayer::SaveSchedule() {
    engine::KeyValueStore* store = world_.services().store;
    if (!store) return;
    nlohmann::json list = nlohmann::json::array();
    // The map keeps the list ordered by id. Cancelling the last notification writes an empty array
    // rather than removing the key.
    for (const auto& [id, n] : notifications_) list.push_back({{"id", id}, {"due", n.due}, {"title", n.title}, {"message", n.message}});
    store->SetString(kScheduleKey, list.dump());
}

std::string DesktopNativeLayer::ScheduleJson(const engine::KeyValueStore& store) {
    // A missing key reads as "[]" and gives an empty schedule without the warning. Exceptions are
    // turned off, so broken text yields a discarded value, which fails the array test below.
    auto j = nlohmann::json::parse(store.GetString(kScheduleKey, "[]"), nullptr, false);
    // The list is rebuilt from four fields, so anything extra in an entry is dropped. An id of 3
    // passes; "3" or 3.5 does not, and an absent text field reads as null and rejects its entry.
    nlohmann::json out = nlohmann::json::array();
    if (!j.is_array()) {
        LOGW("Native") << "the notification schedule in the store is unreadable; shown as empty";
        return out.dump();
    }
    // Only well-formed entries: the key is data on disk like any other.
    for (const auto& e : j)
        if (e.is_object() && e.contains("id") && e["id"].is_number_integer() && e.value("due", nlohmann::json()).is_string() &&
            e.value("title", nlohmann::json()).is_string() && e.value("message", nlohmann::json()).is_string())
            out.push_back({{"id", e["id"]}, {"due", e["due"]}, {"title", e["title"]}, {"message", e["message"]}});
    return out.dump();
}
