// The hub's side of the SDK seams: what the app hands BuildServiceHub reaches the bridge, the
// fan-out, the advert slots and the game-service pass-throughs, the rest stays null, and the
// game-service screens open only after a sign-in succeeds, on the main thread.
#include <gtest/gtest.h>

#include "platform/sdk/NullAnalyticsProvider.h"
#include "services/recording_sdk.h"

#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/NullGameServices.h"
#include "platform/sdk/NullNativeLayer.h"
#include "platform/sdk/NullSocialNetwork.h"
#include "services/AnalyticsHandler_Corvel.h"
#include "services/fake_network.h"
#include "services/services_world.h"

using servicestest::FakeNetwork;
using servicestest::ServicesWorld;

namespace {

// The games service's side, recorded (it cannot run here). A sign-in is granted or refused
// as told, answered from the service's own thread.
class FakeGameServices : public engine::GameServices {
public:
    // SignIn copies this into signedIn as well, so a refusal also ends a session that was open
    // before.
    bool grant = true;
    bool signedIn = false;
    std::vector<std::string> calls;
    // Written by Screen alone. Until a screen opens it holds the default id, which equals no
    // running thread.
    std::thread::id screenThread;

    // Goes through SignIn, so a silent attempt leaves the same "sign in" entry in the log as an
    // asked-for one.
    void SignInSilently(SignInDone done) override { SignIn(std::move(done)); }
    void SignIn(SignInDone done) override {
        calls.push_back("sign in");
        // The join means done has already run, on another thread, by the time SignIn returns. A
        // caller therefore gets its answer off the main thread, yet a test can read calls and
        // signedIn straight away without a lock or a wait.
        std::thread([this, done] {
            signedIn = grant;
            done(grant, grant ? "" : "cancelled");
        }).join();
    }
    void SignOut() override {
        calls.push_back("sign out");
        signedIn = false;
    }
    bool IsSignedIn() const override { return signedIn; }
    void PostScore(const std::string& board, int64_t score) override { calls.push_back("score " + board + " " + std::to_string(score)); }
    // The board's name is dropped, so the log tells that a leaderboard opened but not which one.
    void ShowLeaderboard(const std::string& board) override { Screen("leaderboard"); }
    void UnlockAchievement(const std::string& id) override { calls.push_back("unlock " + id); }
    void IncrementAchievement(const std::string& id, int steps) override {}
    void ShowAchievements() override { Screen("achievements"); }
    // The saved-game calls drop done without calling it, so code that waits for their answer would
    // wait for good with this class.
    void OpenSavedGame(const std::string& name, Conflict, Opened done) override {}
    void ReadSavedGame(const SavedGame&, Read done) override {}
    void WriteSavedGame(const SavedGame&, const std::string&, Written done) override {}

private:
    void Screen(const char* which) {
        calls.push_back(which);
        screenThread = std::this_thread::get_id();
    }
};

} // namespace

// The casts check the concrete type: a result other than null shows both that an object is there
// and that it is the do-nothing one, so callers need no null check of their own.
TEST(ServiceSeams, WhatTheAppLeavesOutIsNull) {
    ServicesWorld w(false, ServicesWorld::Seams::Null);
    w.Frames(1);
    EXPECT_NE(dynamic_cast<engine::NullNativeLayer*>(w.bridge()->nativeFunctionalities.get()), nullptr);
    EXPECT_NE(dynamic_cast<engine::NullGameServices*>(w.hub->gameServices.get()), nullptr);
    EXPECT_NE(dynamic_cast<engine::NullSocialNetwork*>(w.hub->socialNetwork.get()), nullptr);
    for (AnalyticsProviderHandler* p : AnalyticsHandler_Corvel::Providers()) {
        // Stops the test before the next line would read through a null handler.
        ASSERT_NE(p, nullptr);
        EXPECT_NE(dynamic_cast<engine::NullAnalyticsProvider*>(p->sdk()), nullptr);
    }
    // Nothing to sign in to: the screens stay shut and nothing breaks.
    w.hub->ShowLeaderboard();
    w.hub->GoogleSignIn();
    // Gives work queued for the main thread, if there is any, two frames to run while the world
    // still exists.
    w.Frames(2);
}

TEST(ServiceSeams, TheAppsSeamsReachTheBridgeTheFanOutTheSlotsAndThePassThroughs) {
    ServicesWorld w(false, ServicesWorld::Seams::Null);
    w.StartOnline();
    std::vector<std::string> marks;
    ServiceSeams seams;
    // layer, games and ads are plain pointers kept for the checks below. The unique_ptrs in seams
    // own the objects and pass them on, so the test must not delete them.
    auto* layer = new engine::NullNativeLayer;
    seams.nativeLayer.reset(layer);
    seams.analytics["firebase"] = std::make_unique<servicestest::RecordingSdk>("firebase", &marks);
    auto* games = new FakeGameServices;
    seams.gameServices.reset(games);
    auto* ads = new FakeNetwork(ADS::VUNGLE);
    seams.adNetworks.emplace_back(ADS::VUNGLE, std::unique_ptr<engine::AdNetwork>(ads));
    // The world has already built a hub on this object. Building again must hand back the same hub
    // with the new seams in it, or every check through w.hub would look at the wrong one.
    ASSERT_EQ(BuildServiceHub(w.world(), w.hub->gameObject(), std::move(seams)), w.hub);

    EXPECT_EQ(w.bridge()->nativeFunctionalities.get(), layer);
    w.hub->SetReachedPage("menu_page", 2);
    // The whole log is compared, so exactly one line may come out. The 2 has no quotes because it
    // was sent as a number; RecordingSdk puts quotes round text values.
    EXPECT_EQ(marks, std::vector<std::string>{"firebase:logEvent menu_page level_no=2"});
    w.hub->PushScoreToLeaderboard("board", 120);
    w.hub->UnlockAchievment("first_run");
    EXPECT_EQ(games->calls, (std::vector<std::string>{"score board 120", "unlock first_run"}));
    ASSERT_EQ(w.hub->Network(ADS::VUNGLE), ads);
    // The network's report, from its own thread, lands in the slot it serves.
    w.Config().RewardVideoAds = {ADS::VUNGLE};
    // The list above must be set first: with VUNGLE as its only entry, the request can go to no
    // other network.
    w.hub->RequestRewardedVideoAd();
    w.Frames(2);
    EXPECT_EQ(ads->rewardedRequests, 1);
    EXPECT_EQ(w.hub->LoadedRewardedAd, ADS::VUNGLE);
}

TEST(GameServicesPassThroughs, ScreensOpenOnlyAfterASuccessfulSignInOnTheMainThread) {
    enum class Ask { Leaderboard, Achievements, SignInButton };
    struct Case {
        const char* name;
        Ask ask;
        bool signedInBefore;
        bool grant;
        // The full log expected once the frames have run. A screen, where one opens, is its second
        // entry.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"leaderboard, granted", Ask::Leaderboard, false, true, {"sign in", "leaderboard"}},
        {"leaderboard, refused", Ask::Leaderboard, false, false, {"sign in"}},
        {"leaderboard while signed in: signs in again first", Ask::Leaderboard, true, true, {"sign in", "leaderboard"}},
        {"achievements, granted", Ask::Achievements, false, true, {"sign in", "achievements"}},
        {"achievements, refused", Ask::Achievements, false, false, {"sign in"}},
        {"sign-in button signed out", Ask::SignInButton, false, true, {"sign in"}},
        {"sign-in button signed in: signs out", Ask::SignInButton, true, true, {"sign out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesWorld w(false, ServicesWorld::Seams::Null);
        w.Frames(1);
        auto* games = new FakeGameServices;
        games->signedIn = c.signedInBefore;
        games->grant = c.grant;
        // The fake is set up before it goes in. The reset deletes the service that was there and
        // makes the hub the owner of this one.
        w.hub->gameServices.reset(games);
        switch (c.ask) {
        case Ask::Leaderboard: w.hub->ShowLeaderboard(); break;
        case Ask::Achievements: w.hub->ShowAcheivments(); break;
        case Ask::SignInButton: w.hub->GoogleSignIn(); break;
        }
        // The sign-in's answer has already come, because SignIn joins its thread. For
        // "leaderboard, granted" the log is {"sign in"} here and gains "leaderboard" only in the
        // frames below.
        EXPECT_EQ(games->calls.size(), 1u) << "the screen waits for the main thread";
        w.Frames(2);
        EXPECT_EQ(games->calls, c.calls);
        // With one entry no screen opened and screenThread still has its default id, so the
        // comparison would fail for no reason.
        if (c.calls.size() > 1) EXPECT_EQ(games->screenThread, std::this_thread::get_id());
    }
}
