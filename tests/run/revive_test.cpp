// The revive offer after a fatal crash, in the whole game started headless: when it opens, what
// a revive costs and does, the popup when keys are short, the advert revive, and every way the
// offer ends the run, with the back key pointing at the right action throughout.
#include "game_fixture.h"

#include <climits>

#include "platform/core/World.h"
#include "run/HeroController.h"
#include "run/MessageSaveMe.h"
#include "run/PopupNotEnoughKeys.h"
#include "services/PluginManager.h"

namespace {

constexpr int kFramesToOffer = 60 * 2 + 3;  // the offer opens 2 s after the crash

class Revive : public game_test::Game {
protected:
    MessageSaveMe* Offer() { return MessageSaveMe::Current(); }
    PopupNotEnoughKeys* Popup() { return Modules::mesNotEnoughKey->GetComponent<PopupNotEnoughKeys>(); }
    bool ResultPageShown() { return Shown(Modules::containHighScore) || Shown(Modules::containAchievement) || Shown(Modules::containOpenBox); }
    void Keys(int n) {
        Modules::totalKey = n;
        Modules::SaveKey();
    }
    void Crash() {
        ASSERT_NE(Modules::mCurrentHeroController, nullptr);
        Modules::mCurrentHeroController->ColliderWithBarrier(TypeFalling::front);
        ASSERT_EQ(Modules::statusGame, StatusGame::over);
    }
    void CrashToOffer() {
        Crash();
        if (HasFatalFailure()) return;
        Frames(kFramesToOffer);
        ASSERT_TRUE(Shown(Modules::mesSaveMeBox));
        ASSERT_TRUE(Offer()->mesShow);
    }
    // Frames until play resumes after a revive (the revive jump lasts 2.2 s); false if it never does.
    bool PlayResumes() {
        for (int i = 0; i < 60 * 4 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
        return Modules::statusGame == StatusGame::play;
    }
    int Entries(const std::string& name) {
        int n = 0;
        for (const CallMethod& m : Stack().pages) n += m.name == name;
        return n;
    }
};

struct AdvertCase {
    const char* ads;  // how every network answers
    bool loaded;      // a rewarded advert was loaded before the crash
    bool revives;
};

class ReviveByAdvert : public Revive, public ::testing::WithParamInterface<AdvertCase> {
protected:
    void SetUp() override {
        ads = GetParam().ads;
        Revive::SetUp();
    }
    // Stocks a rewarded advert, as the hub's own requests do after each view.
    void LoadRewarded() {
        PluginManager* hub = PluginManager::Instance;
        ASSERT_NE(hub, nullptr);
        for (int i = 0; i < 3 && (hub->LoadedRewardedAd == ADS::NONE || hub->LoadedRewardedAd == ADS::LOADING); ++i) {
            hub->RequestRewardedVideoAd();
            Frames(5);
        }
        ASSERT_NE(hub->LoadedRewardedAd, ADS::NONE);
    }
};

} // namespace

TEST(RevivePrice, DoublesWithEachReviveAndSaturates) {
    struct Case {
        int timeSaveMe, price;
    } cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 16}, {30, 1 << 30}, {31, INT_MAX}, {1000, INT_MAX}, {-3, 1}};
    int saved = Modules::timeSaveMe;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeSaveMe);
        Modules::timeSaveMe = c.timeSaveMe;
        EXPECT_EQ(Modules::RevivePrice(), c.price);
    }
    Modules::timeSaveMe = saved;
}

TEST_F(Revive, OfferOpensTwoSecondsAfterACrashAndRunsThreeSecondsInFixedSteps) {
    StartRun();
    Crash();
    Frames(60 * 2 - 3);
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
    Frames(6);
    ASSERT_TRUE(Shown(Modules::mesSaveMeBox));
    EXPECT_EQ(Offer()->TotalSteps(), Modules::SecondsToTimePerFrame(3));
    EXPECT_TRUE(Stack().IsOnTop("mesSaveMeBox"));
    EXPECT_EQ(GameUi::Get(Offer()->textKey), "1");
    // Half-way the bar is half full; the count never ends early.
    Frames(90);
    EXPECT_NEAR(static_cast<float>(Offer()->StepsCounted()) / static_cast<float>(Offer()->TotalSteps()), 0.5f, 0.05f);
    EXPECT_TRUE(Shown(Modules::mesSaveMeBox));
    EXPECT_FALSE(ResultPageShown());
}

TEST_F(Revive, CountdownEndingEndsTheRunAndBanksItOnce) {
    StartRun();
    Modules::coinPlayer = 9;
    int coins = Modules::totalCoin;
    CrashToOffer();
    if (HasFatalFailure()) return;
    Frames(60 * 3 + 5);
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
    EXPECT_TRUE(ResultPageShown());
    EXPECT_EQ(Modules::totalCoin, coins + 9);
    EXPECT_EQ(Entries("mesSaveMeBox"), 0);
    // A late press on the closed offer neither revives nor banks again.
    Offer()->ButtonSaveMeClick();
    Offer()->PanelOutsideClick();
    EXPECT_FALSE(Modules::BankRun());
    EXPECT_EQ(Modules::totalCoin, coins + 9);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(Revive, BackKeyAndNoThanksDeclineIntoTheGameOver) {
    struct Case {
        const char* name;
        bool backKey;
    } cases[] = {{"back key", true}, {"no thanks", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        CrashToOffer();
        if (HasFatalFailure()) return;
        if (c.backKey) PressBack();
        else ASSERT_TRUE(GameUi::Press(Offer()->butNoThanks));
        Frames(2);
        EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
        EXPECT_TRUE(ResultPageShown());
        EXPECT_EQ(Entries("mesSaveMeBox"), 0);
        Modules::ReturnToMenu();
        Frames(2);
    }
}

TEST_F(Revive, KeysPayTheDoublingPriceOrOpenThePopup) {
    struct Case {
        const char* name;
        int keys, revivesBefore;
        bool revives;
        int keysAfter;
    } cases[] = {
        {"first revive, exactly one key", 1, 0, true, 0},
        {"first revive, no keys", 0, 0, false, 0},
        {"third revive costs four, three short", 3, 2, false, 3},
        {"third revive costs four, paid", 5, 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        Keys(c.keys);
        Modules::timeSaveMe = c.revivesBefore;
        CrashToOffer();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(GameUi::Press(Offer()->butSaveMe));
        Frames(1);
        EXPECT_EQ(Modules::totalKey, c.keysAfter);
        EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
        EXPECT_EQ(Entries("mesSaveMeBox"), 0);
        if (c.revives) {
            EXPECT_FALSE(Shown(Modules::mesNotEnoughKey));
            EXPECT_EQ(Modules::timeSaveMe, c.revivesBefore + 1);
            EXPECT_EQ(Modules::distanceEnemy, 2);
            EXPECT_TRUE(PlayResumes());
        } else {
            EXPECT_TRUE(Shown(Modules::mesNotEnoughKey));
            EXPECT_TRUE(Stack().IsOnTop("mesNotEnoughKey"));
            EXPECT_EQ(Modules::timeSaveMe, c.revivesBefore);
            EXPECT_EQ(Modules::statusGame, StatusGame::over);
            PressBack();  // the popup's way out ends the run
            EXPECT_TRUE(ResultPageShown());
            EXPECT_EQ(Entries("mesNotEnoughKey"), 0);
        }
        Modules::ReturnToMenu();
        Frames(2);
        EXPECT_EQ(Modules::timeSaveMe, 0);
    }
}

TEST_F(Revive, AKeyReviveClearsTheWayAheadResumesSlowerAndTheNextOfferCostsTwice) {
    StartRun();
    Keys(10);
    Modules::speedGame = Modules::minSpeedGame + 0.5f;  // as if the run had sped up
    float speed = Modules::speedGame;
    CrashToOffer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GameUi::Press(Offer()->butSaveMe));
    EXPECT_TRUE(Modules::mRespawn);
    ASSERT_TRUE(PlayResumes());
    EXPECT_NEAR(Modules::speedGame, std::max(speed - 0.35f, Modules::minSpeedGame), 1e-4f);
    EXPECT_FALSE(Modules::useSkis || Modules::usePower || Modules::useMagnet || Modules::useRocket || Modules::useJumper ||
                 Modules::useXPoint || Modules::useCable);
    // Back in play the back key pauses again, from a single entry.
    EXPECT_EQ(Entries("PauseGame"), 1);
    EXPECT_EQ(Stack().size(), 1u);
    Frames(10);
    CrashToOffer();
    if (HasFatalFailure()) return;
    EXPECT_EQ(GameUi::Get(Offer()->textKey), "2");
    ASSERT_TRUE(GameUi::Press(Offer()->butSaveMe));
    EXPECT_EQ(Modules::totalKey, 10 - 1 - 2);
    ASSERT_TRUE(PlayResumes());
    PressBack();
    EXPECT_TRUE(Shown(Modules::mMissionsPauseBox));
}

TEST_F(Revive, ThePopupRevivesWhenTheKeysNowSufficeAndEndsTheRunWhenNot) {
    struct Case {
        const char* name;
        int topUp;
        bool revives;
    } cases[] = {{"topped up while open", 1, true}, {"still short", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        Keys(0);
        CrashToOffer();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(GameUi::Press(Offer()->butSaveMe));
        ASSERT_TRUE(Shown(Modules::mesNotEnoughKey));
        // The offer is gone: its countdown no longer ends the run behind the popup.
        Frames(60 * 4);
        EXPECT_FALSE(ResultPageShown());
        Keys(c.topUp);
        ASSERT_TRUE(GameUi::Press(Popup()->secondaryButton));
        Frames(1);
        EXPECT_FALSE(Shown(Modules::mesNotEnoughKey));
        EXPECT_EQ(Entries("mesNotEnoughKey"), 0);
        EXPECT_EQ(Modules::totalKey, 0);
        if (c.revives) {
            EXPECT_TRUE(PlayResumes());
            EXPECT_FALSE(ResultPageShown());
        } else {
            EXPECT_TRUE(ResultPageShown());
        }
        Modules::ReturnToMenu();
        Frames(2);
    }
}

TEST_P(ReviveByAdvert, OnlyAWatchedAdvertRevivesAndTheOfferGoesOnOtherwise) {
    const AdvertCase& c = GetParam();
    StartRun();
    Keys(3);
    if (c.loaded) LoadRewarded();
    // As if the menu's pre-load had found nothing to show.
    else PluginManager::Instance->LoadedRewardedAd = ADS::NONE;
    if (HasFatalFailure()) return;
    CrashToOffer();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Shown(Offer()->butWatchVideo));
    int counted = Offer()->StepsCounted();
    ASSERT_TRUE(GameUi::Press(Offer()->butWatchVideo));
    Frames(30);
    EXPECT_EQ(Modules::totalKey, 3);  // an advert revive takes no keys
    if (c.revives) {
        EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
        EXPECT_EQ(Modules::timeSaveMe, 1);
        EXPECT_TRUE(PlayResumes());
        EXPECT_FALSE(ResultPageShown());
        EXPECT_EQ(Entries("mesSaveMeBox"), 0);
    } else {
        // No reward: the offer is still there, usable, and its countdown runs on to game over.
        EXPECT_TRUE(Shown(Modules::mesSaveMeBox));
        EXPECT_FALSE(Modules::mRewardedSaveMeClick);
        EXPECT_GT(Offer()->StepsCounted(), counted);
        EXPECT_EQ(Modules::timeSaveMe, 0);
        EXPECT_TRUE(Stack().IsOnTop("mesSaveMeBox"));
        Frames(60 * 3 + 5);
        EXPECT_TRUE(ResultPageShown());
        EXPECT_EQ(Entries("mesSaveMeBox"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ReviveByAdvert,
                         ::testing::Values(AdvertCase{"complete", true, true}, AdvertCase{"close", true, false},
                                           AdvertCase{"fail", true, false}, AdvertCase{"complete", false, false}),
                         [](const ::testing::TestParamInfo<AdvertCase>& i) {
                             return std::string(i.param.ads) + (i.param.loaded ? "" : "_nothing_loaded");
                         });
