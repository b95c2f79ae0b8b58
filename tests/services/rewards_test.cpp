/*
 * Follows a rewarded advert from the request to the player's stock, with FakeNetwork answering for
 * the network. SetUpRewarded goes online, adds one network and asks it for an advert;
 * ShowRewardedVideoAd then takes the asker's callback, and the answer arrives in a later frame on
 * the main thread. The asker is told whether or not there was a reward, so a waiting page is not
 * left hanging. Coins and keys are static totals in Modules, so the tests measure growth from a
 * value read just before.
 */
#include <gtest/gtest.h>

#include <thread>

#include "services/BridgeManager_Corvel.h"
#include "services/fake_network.h"
#include "services/services_world.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

using servicestest::FakeNetwork;
using servicestest::ServicesWorld;

namespace {

// One asker's view of a request: how often it was told, and what.
struct Asker {
    int calls = 0;
    bool rewarded = false;
    std::thread::id thread;
    // The callback holds a pointer to this Asker, which must therefore stay in place and outlive
    // the request.
    std::function<void(bool)> Callback() {
        return [this](bool r) {
            ++calls;
            rewarded = r;
            thread = std::this_thread::get_id();
        };
    }
};

// Online, with one rewarded network configured and, unless told otherwise, loaded.
FakeNetwork* SetUpRewarded(ServicesWorld& w, FakeNetwork::Load load = FakeNetwork::Load::Succeeds) {
    w.StartOnline();
    BaseData& config = w.Config();
    config.RewardVideoAds = {ADS::ADMOB};
    config.RewardedAdsShowingType = ADSHOWINGTYPE::NORMAL;
    auto net = std::make_unique<FakeNetwork>(ADS::ADMOB, load);
    // Taken before the move below. The hub owns the network afterwards, so the returned pointer is
    // good only while the world lives.
    FakeNetwork* raw = net.get();
    w.hub->AddAdNetwork(ADS::ADMOB, std::move(net));
    // This is request number one in rewardedRequests, which is why later tests expect 2 once an
    // advert has been shown.
    w.hub->RequestRewardedVideoAd();
    w.Frames(2);
    return raw;
}

} // namespace

TEST(RewardedAdvert, WithoutAnAdvertToastsTheReasonAndTellsTheAskerNotRewarded) {
    enum class Setup { Offline, OnlineNothingLoaded, OnlineStillLoading };
    struct Case {
        const char* name;
        Setup setup;
        const char* toast;
    };
    for (const Case& c : {Case{"offline", Setup::Offline, "Réseau indisponible"},
                          Case{"online, nothing loaded", Setup::OnlineNothingLoaded, "Publicité en chargement"},
                          Case{"online, still loading", Setup::OnlineStillLoading, "Publicité en chargement"}}) {
        SCOPED_TRACE(c.name);
        ServicesWorld w;
        if (c.setup == Setup::Offline) {
            w.Frames(5);
        } else {
            // Fails answers that there is no advert, while NeverAnswers leaves the slot at
            // LOADING. Both must lead to the same toast and the same answer to the asker.
            SetUpRewarded(w, c.setup == Setup::OnlineStillLoading ? FakeNetwork::Load::NeverAnswers : FakeNetwork::Load::Fails);
        }
        ASSERT_EQ(w.hub->isInternetAvailable, c.setup != Setup::Offline);
        if (c.setup == Setup::OnlineStillLoading) {
            ASSERT_EQ(w.hub->LoadedRewardedAd, ADS::LOADING);
        }
        int coins = Modules::totalCoin;
        // Set by hand so the test can see that a request without an advert clears it; left on, it
        // would outlast the request it belonged to.
        Modules::mRewardedSaveMeClick = true;

        Asker asker;
        w.hub->ShowRewardedVideoAd(RewardType_Corvel::Offer1000Coins, asker.Callback());
        w.Frames(3);
        EXPECT_EQ(asker.calls, 1);
        EXPECT_FALSE(asker.rewarded);
        EXPECT_EQ(w.toast()->shownText(), c.toast);
        EXPECT_FALSE(Modules::mRewardedSaveMeClick);
        EXPECT_EQ(Modules::totalCoin, coins);
    }
}

TEST(RewardedAdvert, ACompletedViewIsGrantedOnTheMainThreadAndTheAskerTold) {
    struct Case {
        RewardType_Corvel kind;
        // How much each stock should grow. Both are compared in every row, so a coin reward that
        // also touched the keys would show up.
        int coins, keys;
        const char* toast;
    };
    for (const Case& c : {Case{RewardType_Corvel::Offer1000Coins, 1000, 0, "1000 pièces ajoutées"},
                          Case{RewardType_Corvel::NotEnoughFreeCoins, 500, 0, "500 pièces ajoutées"},
                          Case{RewardType_Corvel::Offer1Diamond, 0, 1, "1 diamants ajoutés"},
                          Case{RewardType_Corvel::NotEnoughFreeDiamonds, 0, 2, "2 diamants ajoutés"},
                          // Granted by the page that asked, through its callback.
                          Case{RewardType_Corvel::WatchToResume, 0, 0, ""}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ServicesWorld w;
        FakeNetwork* net = SetUpRewarded(w);
        ASSERT_EQ(w.hub->LoadedRewardedAd, ADS::ADMOB);
        int coins = Modules::totalCoin, keys = Modules::totalKey;
        Asker asker;

        // The network reports the completed view from its own thread.
        w.hub->ShowRewardedVideoAd(c.kind, asker.Callback());
        EXPECT_EQ(net->rewardedShows, 1);
        // The view is already complete, but nothing may be paid out on the network's thread. The
        // asker and the totals change only in the frames below.
        EXPECT_EQ(asker.calls, 0);
        EXPECT_EQ(Modules::totalCoin, coins);

        w.Frames(2);
        EXPECT_EQ(asker.calls, 1);
        EXPECT_TRUE(asker.rewarded);
        EXPECT_EQ(asker.thread, std::this_thread::get_id());
        EXPECT_EQ(Modules::totalCoin, coins + c.coins);
        EXPECT_EQ(Modules::totalKey, keys + c.keys);
        // Saved with its integrity twin, as every stock change is.
        if (c.coins) {
            EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), std::to_string(Modules::totalCoin));
        }
        // Looked at only when keys were granted, since the other rows have no reason to write the
        // key total.
        if (c.keys) {
            EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), std::to_string(Modules::totalKey));
        }
        EXPECT_EQ(w.toast()->shownText(), c.toast);
        // The next advert is asked for at once.
        EXPECT_EQ(net->rewardedRequests, 2);
    }
}

TEST(RewardedAdvert, AGrantDuringAPauseResumesTimeFirst) {
    ServicesWorld w;
    SetUpRewarded(w);
    // A time scale of 0 is the pause. It has to be lifted before the asker is told, not merely by
    // the end of the frame.
    w.world().time().timeScale = 0;
    Asker asker;
    // Starts at a value that time does not take here, so a callback that did not run cannot pass
    // for a resumed game.
    float scaleWhenTold = -1;
    // The scale is read inside the callback because the order is the point: read after the frames,
    // a resume that came too late would look the same.
    w.hub->ShowRewardedVideoAd(RewardType_Corvel::WatchToResume, [&](bool r) {
        asker.Callback()(r);
        scaleWhenTold = w.world().time().timeScale;
    });
    w.Frames(2);
    EXPECT_TRUE(asker.rewarded);
    EXPECT_EQ(scaleWhenTold, 1.0f);
}

TEST(RewardedAdvert, AnAdvertClosedEarlyGrantsNothingAndAsksForTheNext) {
    ServicesWorld w;
    FakeNetwork* net = SetUpRewarded(w);
    // Changed after the advert has loaded and before it is shown, so loading goes as usual and
    // only the viewing ends differently.
    net->view = FakeNetwork::View::ClosedEarly;
    Modules::mRewardedSaveMeClick = true;
    int coins = Modules::totalCoin;
    Asker asker;
    w.hub->ShowRewardedVideoAd(RewardType_Corvel::NotEnoughFreeCoins, asker.Callback());
    w.Frames(2);
    EXPECT_EQ(asker.calls, 1);
    EXPECT_FALSE(asker.rewarded);
    EXPECT_FALSE(Modules::mRewardedSaveMeClick);
    EXPECT_EQ(Modules::totalCoin, coins);
    // The first request came from SetUpRewarded and the second followed the early close. An advert
    // is used up even when it earns nothing.
    EXPECT_EQ(net->rewardedRequests, 2);
}

TEST(RewardedAdvert, ANewRequestTellsAStillWaitingAskerNotRewarded) {
    ServicesWorld w;
    w.Frames(1);
    Asker first, second;
    // Goes straight to the bridge, with no network and no advert, so only the handover between two
    // askers is tested.
    BridgeManager_Corvel::Instance->ExpectReward(RewardType_Corvel::FreeSpin, first.Callback());
    BridgeManager_Corvel::Instance->ExpectReward(RewardType_Corvel::FreeDiamond, second.Callback());
    // No frame has run, so the first asker is told within the second ExpectReward call. There is
    // room for one waiting asker, and replacing it silently would leave its page waiting.
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.rewarded);
    EXPECT_EQ(second.calls, 0);
}

TEST(ToastContent, AmountsKeepTheirNumberAndOtherTextsAreTranslatedOrShownAsGiven) {
    ServicesWorld w;
    struct Case {
        const char* msg;
        const char* shown;
    };
    // An amount such as "500 Coins added successfully" keeps its 500 while the words round it are
    // translated. A text with no translation comes back unchanged, and an empty one stays empty.
    for (const Case& c : {Case{"500 Coins added successfully", "500 pièces ajoutées"},
                          Case{"2 Diamonds added successfully", "2 diamants ajoutés"},
                          Case{"Network Not Available", "Réseau indisponible"},
                          // Already translated, or a fixed text: shown as it is rather than blank.
                          Case{"Réseau indisponible", "Réseau indisponible"}, Case{"Link copied", "Link copied"}, Case{"", ""}}) {
        SCOPED_TRACE(c.msg);
        EXPECT_EQ(BridgeManager_Corvel::ToastContent(c.msg), c.shown);
    }
}
