/*
 * Drives the advert hub with fake networks and checks which network gets asked, what fills the
 * interstitial and rewarded slots, and when a reward is paid. A test sets the network lists in the
 * config, adds the fakes and sends a request; the hub walks the list until a network takes it.
 * Reports come from other threads and take effect only when frames run on the main thread, so
 * tests run a few frames before they look at the result. Coins live in the static Modules state,
 * which outlasts a test's world, so they are compared with a value read beforehand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services/BridgeManager_Corvel.h"
#include "services/fake_network.h"
#include "services/services_world.h"
#include "state/Modules.h"

using servicestest::FakeNetwork;
using servicestest::ServicesWorld;

namespace {

// An SDK whose reports the test sends itself, from a thread of its own, in any order.
class ScriptedSdk : public FakeNetwork {
public:
    using FakeNetwork::FakeNetwork;
    // Uses up the loaded advert but reports nothing, so the test alone decides whether the view
    // was earned, closed or failed, and in which order.
    void ShowRewardedVideo(const std::string& placement) override {
        ++rewardedShows;
        rewardedReady = false;
    }
    void Earned() { OnThread([this] { ReportRewardEarned(); }); }
    void Closed() { OnThread([this] { ReportRewardedClosed(); }); }
    void ShowFailed() { OnThread([this] { ReportRewardedShowFailed(); }); }
    void InterstitialLoaded() { OnThread([this] { ReportInterstitialLoaded(); }); }
    void InterstitialFailed() { OnThread([this] { ReportInterstitialFailed(); }); }

private:
    // Waits for the thread, so reports sent one after another keep their order. On return the
    // report has been made, but the hub acts on it only in a later frame.
    static void OnThread(std::function<void()> fn) { std::thread(std::move(fn)).join(); }
};

struct Rewarded {
    // The world's hub owns the network once it is added; sdk is a plain pointer taken before the
    // move and is valid only as long as w.
    ServicesWorld w;
    ScriptedSdk* sdk = nullptr;
    int told = 0;
    bool rewarded = false;
    explicit Rewarded(ADS network) {
        w.StartOnline();
        w.Config().RewardVideoAds = {network};
        w.Config().RewardedAdsShowingType = ADSHOWINGTYPE::NORMAL;
        auto s = std::make_unique<ScriptedSdk>(network);
        sdk = s.get();
        w.hub->AddAdNetwork(network, std::move(s));
        w.Frames(2);
        w.hub->RequestRewardedVideoAd();
        w.Frames(2);
        // IronSource and the engine maker's network keep themselves stocked: the first request
        // starts the stock and hands on; the next finds it.
        if (w.hub->LoadedRewardedAd == ADS::NONE) w.hub->RequestRewardedVideoAd();
        w.hub->RequestRewardedVideoAd();
        w.Frames(2);
    }
    void Show(RewardType_Corvel kind) {
        // Set beforehand so that a test can see whether the end of the view clears it.
        Modules::mRewardedSaveMeClick = true;
        // The callback keeps a pointer to this object, so the object must outlive the frames that
        // deliver the answer. told counts the calls, because an answer given twice is as wrong as
        // none.
        w.hub->ShowRewardedVideoAd(kind, [this](bool r) {
            ++told;
            rewarded = r;
        });
    }
};

const ADS kNetworks[] = {ADS::LUMO, ADS::ADMOB, ADS::VUNGLE, ADS::IRONSOURCE, ADS::FACEBOOK};

} // namespace

TEST(AdNetworks, EveryNetworkPaysAWatchedViewOnceAndAnEarlyCloseOrFailedPlayNothing) {
    enum class End { EarnedThenClosed, EarnedTwiceClosedTwice, ClosedEarly, ShowFailed };
    struct Case {
        const char* name;
        End end;
        bool rewarded;
    };
    const Case cases[] = {{"watched to the end", End::EarnedThenClosed, true},
                          {"the SDK repeats itself", End::EarnedTwiceClosedTwice, true},
                          // The Audience Network's did-close after an early exit is the case that paid before.
                          {"closed early", End::ClosedEarly, false},
                          {"could not be played", End::ShowFailed, false}};
    for (ADS network : kNetworks)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(AdsName(network)) + ": " + c.name);
            // A new world for each case, so a slot or a pending report cannot leak into the next
            // one.
            Rewarded r(network);
            // Checked before the show: with an empty slot, the cases without a reward would pass
            // for the wrong reason.
            ASSERT_EQ(r.w.hub->LoadedRewardedAd, network);
            int coins = Modules::totalCoin;
            r.Show(RewardType_Corvel::Offer1000Coins);
            ASSERT_EQ(r.sdk->rewardedShows, 1);
            switch (c.end) {
            case End::EarnedThenClosed: r.sdk->Earned(), r.sdk->Closed(); break;
            // The second pair arrives before any frame has run, so both pairs wait together and
            // the hub must still pay 1000 once, not 2000.
            case End::EarnedTwiceClosedTwice: r.sdk->Earned(), r.sdk->Closed(), r.sdk->Earned(), r.sdk->Closed(); break;
            case End::ClosedEarly: r.sdk->Closed(); break;
            case End::ShowFailed: r.sdk->ShowFailed(); break;
            }
            r.w.Frames(3);
            // The page that asked always hears, once: it never waits for ever.
            EXPECT_EQ(r.told, 1);
            EXPECT_EQ(r.rewarded, c.rewarded);
            EXPECT_EQ(Modules::totalCoin, coins + (c.rewarded ? 1000 : 0));
            // The tally is kept under the name of the reward kind, and a view that was not earned
            // must leave it at 0.
            EXPECT_EQ(r.w.hub->tally.rewardsGranted["Offer1000Coins"], c.rewarded ? 1 : 0);
            // Cleared when no reward came; after a reward, only AdMob's close clears it.
            if (!c.rewarded || network == ADS::ADMOB) EXPECT_FALSE(Modules::mRewardedSaveMeClick);
        }
}

TEST(AdNetworks, AdmobsRewardedThenClosedPairPaysOnceThenAsksForTheNext) {
    Rewarded r(ADS::ADMOB);
    int requests = r.sdk->rewardedRequests;
    int coins = Modules::totalCoin;
    r.Show(RewardType_Corvel::NotEnoughFreeCoins);
    r.sdk->Earned();
    // Frames run between the two reports, so the reward is paid while the advert still counts as
    // open. The close that follows must neither pay the 500 again nor call back again.
    r.w.Frames(3);
    EXPECT_EQ(Modules::totalCoin, coins + 500);
    EXPECT_TRUE(r.rewarded);
    r.sdk->Closed();
    r.w.Frames(3);
    EXPECT_EQ(Modules::totalCoin, coins + 500);
    EXPECT_EQ(r.told, 1);
    EXPECT_FALSE(Modules::mRewardedSaveMeClick);
    // The close sends the next request by itself; the fake answers it, so the slot is filled again
    // without the test asking.
    EXPECT_GT(r.sdk->rewardedRequests, requests);
    EXPECT_EQ(r.w.hub->LoadedRewardedAd, ADS::ADMOB);
}

TEST(AdNetworks, AnEngineMakersPlacementNotReadyHandsOnInTheSameCall) {
    ServicesWorld w;
    w.StartOnline();
    w.Config().InterstitialAds = {ADS::LUMO, ADS::IRONSOURCE};
    w.Config().InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
    auto lumo = std::make_unique<FakeNetwork>(ADS::LUMO, FakeNetwork::Load::NeverAnswers);
    auto iron = std::make_unique<FakeNetwork>(ADS::IRONSOURCE, FakeNetwork::Load::NeverAnswers);
    FakeNetwork* ironRaw = iron.get();
    w.hub->AddAdNetwork(ADS::LUMO, std::move(lumo));
    w.hub->AddAdNetwork(ADS::IRONSOURCE, std::move(iron));
    w.hub->RequestInterstitial();
    // Read with no frame in between: the index has already moved from LUMO at 0 to IRONSOURCE at
    // 1, so the hand-on did not wait for a report.
    EXPECT_EQ(w.hub->RequestInterstitialIndex, 1);
    EXPECT_EQ(ironRaw->interstitialRequests, 1);
}

TEST(AdNetworks, AdmobInsideTheAdToAdDelayHandsOnAndLoadsAfterIt) {
    ServicesWorld w;
    w.StartOnline();
    w.Config().InterstitialAds = {ADS::ADMOB, ADS::VUNGLE};
    w.Config().InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
    w.Config().AdsDelay.AdToAdDelay = 30;
    auto admob = std::make_unique<FakeNetwork>(ADS::ADMOB);
    FakeNetwork* admobRaw = admob.get();
    w.hub->AddAdNetwork(ADS::ADMOB, std::move(admob));
    w.hub->AddAdNetwork(ADS::VUNGLE, std::make_unique<FakeNetwork>(ADS::VUNGLE));
    // lastShown counts played seconds: 10 is less than the delay of 30, so AdMob is passed over
    // without being asked and Vungle fills the slot.
    w.hub->lastShown = 10;
    w.hub->RequestInterstitial();
    w.Frames(2);
    EXPECT_EQ(admobRaw->interstitialRequests, 0);
    EXPECT_EQ(w.hub->LoadedAd, ADS::VUNGLE);
    w.hub->ShowInterstialAd();
    // Paused time does not count towards the delay; 21 played seconds do.
    w.world().time().timeScale = 0;
    w.Seconds(30);
    EXPECT_LE(w.hub->lastShown, 10.1f);
    w.world().time().timeScale = 1;
    // 10 + 21 = 31 seconds, just past the delay of 30. Had the paused 30 seconds counted,
    // lastShown would have been near 40 in the check above.
    w.Seconds(21);
    w.hub->RequestInterstitial();
    w.Frames(2);
    EXPECT_EQ(admobRaw->interstitialRequests, 1);
    EXPECT_EQ(w.hub->LoadedAd, ADS::ADMOB);
    // No advert was shown since the last check, so it is AdMob's request or load that starts the
    // count again.
    EXPECT_LT(w.hub->lastShown, 0.1f);
}

TEST(AdNetworks, EntriesWithoutAHandlerNeverLeaveASlotLoading) {
    // The lists cover an entry without a handler alone, two in a row, one ahead of a known network
    // and a number cast to ADS. The test adds no network, so the VUNGLE entry finds nothing to
    // load either.
    const std::vector<std::vector<ADS>> lists = {{ADS::APPLOVIN}, {ADS::CORVEL}, {ADS::NONE, ADS::APPLOVIN}, {ADS::APPLOVIN, ADS::VUNGLE},
                                                 {static_cast<ADS>(42)}};
    for (const auto& list : lists) {
        SCOPED_TRACE(static_cast<int>(list[0]));
        ServicesWorld w;
        w.StartOnline();
        w.Config().InterstitialAds = list;
        w.Config().RewardVideoAds = list;
        w.Config().InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
        w.Config().RewardedAdsShowingType = ADSHOWINGTYPE::NORMAL;
        w.hub->RequestInterstitial();
        w.hub->RequestRewardedVideoAd();
        w.Frames(2);
        // LOADING would mean that an answer is still awaited, and here nobody would ever send one.
        EXPECT_EQ(w.hub->LoadedAd, ADS::NONE);
        EXPECT_EQ(w.hub->LoadedRewardedAd, ADS::NONE);
    }
}

TEST(AdNetworks, ALateAnswerForAnotherNetworkLeavesTheSlotAlone) {
    ServicesWorld w;
    w.StartOnline();
    w.Config().InterstitialAds = {ADS::VUNGLE, ADS::IRONSOURCE};
    w.Config().InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
    auto v = std::make_unique<ScriptedSdk>(ADS::VUNGLE, FakeNetwork::Load::NeverAnswers);
    auto i = std::make_unique<ScriptedSdk>(ADS::IRONSOURCE, FakeNetwork::Load::NeverAnswers);
    ScriptedSdk *vr = v.get(), *ir = i.get();
    w.hub->AddAdNetwork(ADS::VUNGLE, std::move(v));
    w.hub->AddAdNetwork(ADS::IRONSOURCE, std::move(i));
    w.hub->RequestInterstitial();
    ir->InterstitialLoaded();  // not the one asked
    w.Frames(2);
    // Vungle was asked and has not answered, so IronSource's advert must not fill the slot.
    EXPECT_EQ(w.hub->LoadedAd, ADS::LOADING);
    vr->InterstitialFailed();
    w.Frames(2);
    // Vungle's own failure moves the request on to IronSource. The slot is LOADING again, because
    // IronSource's earlier report was dropped, not kept for later.
    EXPECT_EQ(w.hub->RequestInterstitialIndex, 1);
    EXPECT_EQ(w.hub->LoadedAd, ADS::LOADING);
}

// Many SDK threads report at once while the main thread runs frames: every report is run on
// the main thread, none is lost, and the slots end in a state a request can start from.
TEST(AdNetworks, ReportsFromManyThreadsWhileFramesRunAllLandOnTheMainThread) {
    ServicesWorld w;
    w.StartOnline();
    w.Config().InterstitialAds = {ADS::VUNGLE, ADS::IRONSOURCE, ADS::FACEBOOK};
    w.Config().RewardVideoAds = {ADS::VUNGLE};
    w.Config().InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    std::vector<ScriptedSdk*> sdks;
    for (ADS id : {ADS::VUNGLE, ADS::IRONSOURCE, ADS::FACEBOOK}) {
        auto s = std::make_unique<ScriptedSdk>(id, FakeNetwork::Load::NeverAnswers);
        sdks.push_back(s.get());
        w.hub->AddAdNetwork(id, std::move(s));
    }
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 400; ++k) {
                // Adding t shifts the starting point, so the threads hit different networks at the
                // same moment: t = 1, k = 4 gives network 2.
                ScriptedSdk* s = sdks[static_cast<size_t>((t + k) % 3)];
                engine::AdNetwork::Reports none;
                // Straight from this thread, as an SDK would.
                switch (k % 4) {
                case 0: s->InterstitialLoaded(); break;
                case 1: s->InterstitialFailed(); break;
                case 2: s->Earned(); break;
                case 3: s->Closed(); break;
                }
                // Counted after the report has been made, so 2400, which is 6 threads times 400,
                // means that none is still to come.
                ++sent;
            }
        });
    int coins = Modules::totalCoin;
    std::thread::id main = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    // Runs at least 300 frames and goes on until the threads are done, so that reports and frames
    // overlap whatever the machine's speed.
    for (int f = 0; f < 300 || sent < 2400; ++f) {
        MainThread::Call([&] {
            if (std::this_thread::get_id() != main) ++offMain;
        });
        // Asks again every 20 frames, so reports meet the slot both while a load is pending and
        // after it has ended.
        if (f % 20 == 0) w.hub->RequestInterstitial();
        w.Frames(1);
    }
    for (auto& t : threads) t.join();
    // Drains what was queued after the loop's last frame.
    w.Frames(3);
    EXPECT_EQ(sent, 2400);
    EXPECT_EQ(offMain, 0);
    // No rewarded advert was shown: nothing was paid, whatever the SDKs said.
    EXPECT_EQ(Modules::totalCoin, coins);
    ADS slot = w.hub->LoadedAd;
    // The final state depends on how the threads interleaved, so the check only asks for one of
    // the states the slot may hold.
    EXPECT_TRUE(slot == ADS::NONE || slot == ADS::LOADING || slot == ADS::VUNGLE || slot == ADS::IRONSOURCE || slot == ADS::FACEBOOK);
}

// The menu advert is asked for before the first scene loads; a network that never answers must
// not hold the game at the start screen.
TEST(AdNetworks, AMenuAdvertThatNeverAnswersStillLetsTheGameGoOn) {
    ServicesWorld w(true);
    // Added before the game goes online, so the network is there when the menu advert is asked
    // for.
    w.hub->AddAdNetwork(ADS::ADMOB, std::make_unique<FakeNetwork>(ADS::ADMOB, FakeNetwork::Load::NeverAnswers));
    w.ServeBaseData(R"({"MenuAds": [2, 0], "version": {"armv7": "0.1.0", "x86": "0.1.0"}})");
    w.StartOnline();
    // Base() must exist and its list must have an entry before front() is read, so both are fatal
    // checks.
    ASSERT_NE(ServerDataHandler::Base(), nullptr);
    ASSERT_FALSE(ServerDataHandler::Base()->MenuAds.empty());
    EXPECT_EQ(ServerDataHandler::Base()->MenuAds.front(), ADS::ADMOB);
    w.Seconds(2);
    EXPECT_FALSE(w.hub->IsStartupDone()) << "went on before the menu advert had its time";
    // A full time-out on top of the 2 seconds already passed, so the deadline is behind us even if
    // the wait began a little after the start.
    w.Seconds(PluginManager::kRequestTimeOut);
    EXPECT_TRUE(w.hub->IsStartupDone()) << "still waiting for a menu advert that never answers";
}
