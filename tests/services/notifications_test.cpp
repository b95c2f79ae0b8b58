/*
 * Checks the reminders that call a player back after the game goes to the background. A pause
 * schedules one for each text through the native layer and notes the ids under "NotificationIds",
 * each followed by "#". A resume, or the next start of the bridge, reads that key, cancels the ids
 * and empties it. The key is what links two sessions, so it may be cleared only when there is a
 * layer to cancel with.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/KeyValueStore.h"
#include "services/LocalNotificationHandler_Corvel.h"
#include "services/services_world.h"

using servicestest::ServicesWorld;

namespace {

// The Android layer's side of the calls, recorded (it cannot run here).
class RecordingNativeLayer : public engine::NativeLayer {
public:
    std::vector<std::pair<std::string, std::vector<engine::NativeArg>>> calls;
    void Call(std::string_view method, const std::vector<engine::NativeArg>& args) override { calls.push_back({std::string(method), args}); }
    bool CallBool(std::string_view, const std::vector<engine::NativeArg>&) override { return false; }
    // Gives the first argument of each matching call, in the order the calls were made.
    std::vector<int64_t> Ids(const std::string& method) const {
        std::vector<int64_t> out;
        for (auto& [m, args] : calls)
            if (m == method) out.push_back(Number(args, 0));
        return out;
    }
};

constexpr int64_t kDay = 86'400'000;

} // namespace

TEST(ComebackNotifications, PausingSchedulesOneADayAndResumingCancelsThemAll) {
    ServicesWorld w;
    w.Frames(2);
    auto* handler = LocalNotificationHandler_Corvel::Instance;
    handler->notificationTexts = {"Come back!", "Your coins miss you", "Beat your best"};
    // Which text lands on which day is left open, so the test asks only that each message is one
    // of these.
    const std::set<std::string> texts(handler->notificationTexts.begin(), handler->notificationTexts.end());

    engine::Application::NotifyPause(true);
    // A reference to the layer's live container, which is why the same name reads as empty after
    // the resume below.
    const auto& scheduled = w.native()->scheduledNotifications();
    ASSERT_EQ(scheduled.size(), 3u);
    for (int day = 1; day <= 3; ++day) {
        SCOPED_TRACE(day);
        // Ids run from 1001 for the first day. The assertion comes before at(), which would throw
        // on a missing id.
        ASSERT_EQ(scheduled.count(1000 + day), 1u);
        const auto& n = scheduled.at(1000 + day);
        EXPECT_EQ(n.delayMilliseconds, day * kDay);
        EXPECT_EQ(n.title, "Lane Dash");
        EXPECT_EQ(texts.count(n.message), 1u);
    }
    EXPECT_EQ(w.state.store->GetString("NotificationIds", ""), "1001#1002#1003#");

    engine::Application::NotifyPause(false);
    EXPECT_TRUE(scheduled.empty());
    // The "?" default tells a key stored as empty text from one that is missing.
    EXPECT_EQ(w.state.store->GetString("NotificationIds", "?"), "");
}

TEST(ComebackNotifications, CancellingReadsWhatItCanOfTheKeyAndClearsIt) {
    ServicesWorld w;
    auto* layer = new RecordingNativeLayer;
    // Must go in before the first frame, as that is when the bridge starts and cancels. The bridge
    // owns it from here.
    w.bridge()->nativeFunctionalities.reset(layer);
    // Left by an earlier session that ended in the background, and partly garbled.
    w.state.store->SetString("NotificationIds", "1002#abc#-4##1003#7x#");
    w.Frames(1);  // the bridge cancels them as it starts
    EXPECT_EQ(layer->Ids("CancelNotification"), (std::vector<int64_t>{1002, 1003}));
    EXPECT_EQ(w.state.store->GetString("NotificationIds", "?"), "");
}

TEST(ComebackNotifications, WithoutTheDeviceLayerTheNotedIdsAreKept) {
    ServicesWorld w;
    w.Frames(1);
    w.state.store->SetString("NotificationIds", "1001#");
    CorvelLibHandler_Corvel* bridge = w.bridge();
    // The move leaves the bridge's pointer null, so there is nothing to cancel with. Clearing the
    // key now would lose the only record of what is still scheduled.
    auto layer = std::move(bridge->nativeFunctionalities);
    LocalNotificationHandler_Corvel::Instance->CancelNotifications();
    EXPECT_EQ(w.state.store->GetString("NotificationIds", ""), "1001#");
    bridge->nativeFunctionalities = std::move(layer);
}

TEST(ComebackNotifications, TimeHelpers) {
    EXPECT_EQ(LocalNotificationHandler_Corvel::DaysToMilliSeconds(1), kDay);
    // 30 days are 2,592,000,000 ms, more than a signed 32-bit integer holds (2,147,483,647), so
    // the product has to be worked out in 64 bits.
    EXPECT_EQ(LocalNotificationHandler_Corvel::DaysToMilliSeconds(30), 30 * kDay);
    EXPECT_EQ(LocalNotificationHandler_Corvel::HoursToMilliSeconds(2), 7'200'000);
}
