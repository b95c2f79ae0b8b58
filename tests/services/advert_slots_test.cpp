/*
 * Runs the hub's interstitial slot against scripted networks. A test sets the order and showing
 * type in the configuration, hands its networks to the hub, then requests, steps frames and shows,
 * reading LoadedAd to see which network holds the slot, if any. The networks report from another
 * thread by default, so frames are stepped between a request and the check of its result. The last
 * test leaves the slot aside and counts the marks that level failures send to analytics.
 */
#include <gtest/gtest.h>

#include "services/AnalyticsHandler_Corvel.h"
#include "services/FirebaseAnalyticsHandler_Corvel.h"
#include "services/recording_sdk.h"
#include "services/fake_network.h"
#include "services/services_world.h"

using servicestest::FakeNetwork;
using servicestest::ServicesWorld;

namespace {

// Borrowed pointers only: the hub takes ownership of the networks, so these must not be used once
// the world is gone.
struct Networks {
    std::map<ADS, FakeNetwork*> byId;
    // at() throws for an id that was never added, where map's own operator[] would insert a null
    // pointer.
    FakeNetwork* operator[](ADS id) { return byId.at(id); }
};

Networks AddNetworks(ServicesWorld& w, std::initializer_list<std::pair<ADS, FakeNetwork::Load>> list) {
    Networks n;
    for (auto [id, load] : list) {
        auto net = std::make_unique<FakeNetwork>(id, load);
        // The pointer is taken before the move, because net is null afterwards.
        n.byId[id] = net.get();
        w.hub->AddAdNetwork(id, std::move(net));
    }
    return n;
}

} // namespace

TEST(InterstitialSlot, RotationAsksEachNetworkInTurnStartingWithTheFirst) {
    ServicesWorld w;
    w.StartOnline();
    BaseData& config = w.Config();
    config.InterstitialAds = {ADS::VUNGLE, ADS::LUMO, ADS::ADMOB};
    config.InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    Networks nets = AddNetworks(w, {{ADS::VUNGLE, FakeNetwork::Load::Succeeds}, {ADS::LUMO, FakeNetwork::Load::Succeeds},
                                    {ADS::ADMOB, FakeNetwork::Load::Succeeds}});
    std::vector<ADS> served;
    // Four rounds over three networks make the rotation wrap: the fourth request is VUNGLE's
    // again, hence its two shows against ADMOB's one.
    for (int i = 0; i < 4; ++i) {
        w.hub->RequestInterstitial();
        w.Frames(2);
        served.push_back(w.hub->LoadedAd);
        w.hub->ShowInterstialAd();
        // Showing must free the slot at once, with no frame in between, or the next request would
        // count as one made while an advert is loaded.
        EXPECT_EQ(w.hub->LoadedAd, ADS::NONE);
    }
    EXPECT_EQ(served, (std::vector<ADS>{ADS::VUNGLE, ADS::LUMO, ADS::ADMOB, ADS::VUNGLE}));
    EXPECT_EQ(nets[ADS::VUNGLE]->interstitialShows, 2);
    EXPECT_EQ(nets[ADS::ADMOB]->interstitialShows, 1);
}

TEST(InterstitialSlot, ARequestWhileOneIsLoadedOrLoadingStartsNoNewLoad) {
    // Succeeds leaves the slot holding IRONSOURCE and NeverAnswers leaves it at LOADING; either
    // state must block the second request, so the network's counter stays at 1.
    for (FakeNetwork::Load load : {FakeNetwork::Load::Succeeds, FakeNetwork::Load::NeverAnswers}) {
        ServicesWorld w;
        w.StartOnline();
        w.Config().InterstitialAds = {ADS::IRONSOURCE};
        w.Config().InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
        Networks nets = AddNetworks(w, {{ADS::IRONSOURCE, load}});
        w.hub->RequestInterstitial();
        w.Frames(2);
        w.hub->RequestInterstitial();
        w.Frames(2);
        EXPECT_EQ(nets[ADS::IRONSOURCE]->interstitialRequests, 1);
        EXPECT_EQ(w.hub->LoadedAd, load == FakeNetwork::Load::Succeeds ? ADS::IRONSOURCE : ADS::LOADING);
    }
}

TEST(InterstitialSlot, AFailedLoadHandsOnToTheNextAndAllFailingFreesTheSlot) {
    ServicesWorld w;
    w.StartOnline();
    w.Config().InterstitialAds = {ADS::IRONSOURCE, ADS::VUNGLE, ADS::FACEBOOK};
    w.Config().InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
    // FACEBOOK has no handler at all: it counts as a failed load too.
    Networks nets = AddNetworks(w, {{ADS::IRONSOURCE, FakeNetwork::Load::Fails}, {ADS::VUNGLE, FakeNetwork::Load::Succeeds}});
    w.hub->RequestInterstitial();
    w.Frames(3);
    EXPECT_EQ(w.hub->LoadedAd, ADS::VUNGLE);
    // The index is the position in the configured list: IRONSOURCE at 0 failed, VUNGLE at 1
    // served.
    EXPECT_EQ(w.hub->RequestInterstitialIndex, 1);

    w.hub->ShowInterstialAd();
    // The fake reads load at each request, so this changes only the round that follows.
    nets[ADS::VUNGLE]->load = FakeNetwork::Load::Fails;
    w.hub->RequestInterstitial();
    w.Frames(5);
    // Each network was tried once more, none served, and the slot can start again.
    EXPECT_EQ(nets[ADS::IRONSOURCE]->interstitialRequests, 2);
    // The counters run over both rounds: one request from the first and one from this.
    EXPECT_EQ(nets[ADS::VUNGLE]->interstitialRequests, 2);
    EXPECT_EQ(w.hub->LoadedAd, ADS::NONE);
}

TEST(InterstitialSlot, WithoutConfigurationRequestsAndShowsDoNothing) {
    ServicesWorld w;
    w.StartOnline();
    w.hub->RequestInterstitial();
    w.hub->RequestRewardedVideoAd();
    w.hub->ShowInterstialAd();
    w.Frames(2);
    EXPECT_EQ(w.hub->LoadedAd, ADS::NONE);
    EXPECT_EQ(w.hub->LoadedRewardedAd, ADS::NONE);
}

TEST(LevelFailedAdvert, AlternatingOnlyEveryOtherFailureAsksButEveryOneCounts) {
    for (bool alternate : {false, true}) {
        SCOPED_TRACE(alternate);
        ServicesWorld w;
        w.Frames(5);
        w.Config().isalterAds = alternate;
        std::vector<std::string> marks;
        // Attached after the start-up frames, so marks holds only what the five failures send.
        FirebaseAnalyticsHandler_Corvel::Instance->Attach(std::make_unique<servicestest::RecordingSdk>("firebase", &marks));
        for (int i = 0; i < 5; ++i) w.hub->ShowLevelFailedInterstitialAd();
        // When alternating, failures 1, 3 and 5 ask, which makes three; starting with the second
        // failure would give two.
        EXPECT_EQ(marks.size(), alternate ? 3u : 5u);
        // The counter is static, so expecting 5 in both passes also requires it to start from zero
        // in each new world.
        EXPECT_EQ(PluginManager::LevelFailCount, 5);
    }
}
