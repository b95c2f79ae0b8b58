/*
 * Covers the helper functions and shared values in Modules, mostly with tables of inputs and
 * expected results. Modules keeps its state in static members that outlive a test, so tests that
 * set levels, callbacks or object lists put them back at the end. A few need a world for objects
 * or the fixed time step, and the mission counts need a launched game with a record. The last test
 * covers MulticastEvent, the listener list behind change notices.
 */
#include <gtest/gtest.h>

#include "state_test_world.h"

using statetest::StateTestWorld;

TEST(ModulesParse, IntParseFastReadsPlainDigits) {
    struct Case {
        const char* text;
        int value;
    };
    // There is no overflow check: 4294967297 is 2^32 + 1 and wraps round to 1.
    const Case cases[] = {{"", 0}, {"0042", 42}, {"7", 7}, {"2147483647", 2147483647}, {"4294967297", 1}};
    for (const Case& c : cases) EXPECT_EQ(Modules::IntParseFast(c.text), c.value) << c.text;
}

// Codes are decimal despite their leading zeros, so "011" is 11 and not octal 9. One bad character
// rejects the whole text: "12x" gives 0, not 12. A result of 0 therefore does not tell a real zero
// from a failure.
TEST(ModulesParse, GetIntReadsCodesAndRejectsNonNumbers) {
    EXPECT_EQ(Modules::GetInt("007"), 7);
    EXPECT_EQ(Modules::GetInt("011"), 11);
    EXPECT_EQ(Modules::GetIntFromString("-15"), -15);
    EXPECT_EQ(Modules::GetInt("abc"), 0);
    EXPECT_EQ(Modules::GetInt(""), 0);
    EXPECT_EQ(Modules::GetInt("12x"), 0);
}

TEST(ModulesParse, GetStringPadsToThreeDigits) {
    struct Case {
        int id;
        const char* code;
    };
    // Three digits is a minimum, so 1000 stays whole, and the minus sign comes on top of the
    // padded digits.
    const Case cases[] = {{1, "001"}, {7, "007"}, {11, "011"}, {100, "100"}, {1000, "1000"}, {0, "000"}, {-7, "-007"}};
    for (const Case& c : cases) EXPECT_EQ(Modules::GetString(c.id), c.code) << c.id;
    for (int id = 1; id <= 11; ++id) EXPECT_EQ(Modules::GetInt(Modules::GetString(id)), id);
}

TEST(ModulesParse, ChallengeBonusNamesIgnoreCase) {
    struct Case {
        const char* name;
        int kind;
    };
    // An unknown or empty name gives 0, the same as coins.
    const Case cases[] = {{"coins", 0}, {"Keys", 1}, {"HOVERBOARDS", 2}, {"Wings", 3}, {"ScoreBooster", 4}, {"diamonds", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(Modules::IntChallengeBonus(c.name), c.kind) << c.name;
}

TEST(ModulesTheme, FirstSegmentCodeDecidesByTheFirstLetterRuleThatMatches) {
    struct Case {
        const char* codes;
        Themes theme;
    };
    // Only the text before the first semicolon counts, so the I1 in "HD1;I1" is ignored. An H
    // anywhere in that segment wins over the other letters, which is why "DH1" is water although
    // it starts with D. An empty first segment or one without a known letter gives
    // BeachExhibition, even if a later segment would match.
    const Case cases[] = {
        {"", Themes::BeachExhibition},      {"C01;H02", Themes::BeachExhibition}, {"H01", Themes::WaterOnRoad},
        {"HD1;I1", Themes::WaterOnRoad},    {"DH1", Themes::WaterOnRoad},         {"G3", Themes::Beach},
        {"B2;C1", Themes::Village},         {"D7", Themes::City},                 {"I9", Themes::Snow},
        {"X1;H2", Themes::BeachExhibition}, {";H2", Themes::BeachExhibition},
    };
    for (const Case& c : cases) {
        Modules::listCodeTerrain = c.codes;
        EXPECT_EQ(Modules::Theme(), c.theme) << c.codes;
    }
    Modules::listCodeTerrain.clear();
}

// Both numbers of a pair grow together. The magnet at level 10 gets 30 seconds on top of 5 and 10,
// which makes 35 and 40. The hoverboard at level 2 gets 6 on top of 10 and 12.
TEST(ModulesPowerUps, DurationGrowsThreeSecondsPerUpgradeLevel) {
    Modules::levelUpgradeMagnet = 10;
    Modules::levelUpgradeSkis = 2;
    Modules::levelUpgradeRocket = 1;
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::magnet), engine::vec2(35, 40));
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::jetpack), engine::vec2(8, 13));
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::hoverboard), engine::vec2(16, 18));
    // Anything without its own pair uses the hoverboard's.
    EXPECT_EQ(Modules::GetTimeItemUse(TypeItems::coin), engine::vec2(16, 18));
    Modules::levelUpgradeMagnet = Modules::levelUpgradeSkis = Modules::levelUpgradeRocket = 0;
}

TEST(ModulesPowerUps, SecondsCountWholeFixedStepsRoundedUp) {
    engine::World world;  // fixed step 0.02 s
    struct Case {
        float seconds;
        int steps;
    };
    // 0.021 s is 1.05 steps and becomes 2, while 10 s must give exactly 500, without a step added
    // by float error.
    const Case cases[] = {{1.0f, 50}, {0.5f, 25}, {10.0f, 500}, {0.01f, 1}, {0.021f, 2}, {0.0f, 0}, {3.0f, 150}};
    for (const Case& c : cases) EXPECT_EQ(Modules::SecondsToTimePerFrame(c.seconds), c.steps) << c.seconds;
}

// 9998 + 3 stops at 9999 and 9 + 3 stops at 10. A negative amount is simply subtracted: 10 - 4
// leaves 6.
TEST(ModulesStocks, RewardsNeverLiftAStockAboveItsCap) {
    int skis = 9998, headStarts = 9, boosters = 7;
    Modules::AddCapped(skis, 3, Modules::maxHoverboard);
    Modules::AddCapped(headStarts, 3, Modules::maxHeadstart);
    Modules::AddCapped(boosters, 1, Modules::maxScorebooster);
    EXPECT_EQ(skis, 9999);
    EXPECT_EQ(headStarts, 10);
    EXPECT_EQ(boosters, 7);
    Modules::AddCapped(headStarts, -4, Modules::maxHeadstart);
    EXPECT_EQ(headStarts, 6);
}

TEST(ModulesSensitivity, OffsetFollowsTheSetting) {
    struct Case {
        int sensitivity;
        int offset;
    };
    // The offset is (50 - sensitivity) / 5, rounded to the nearest whole number: 52 gives -0.4 and
    // so 0, 53 gives -0.6 and so -1.
    const Case cases[] = {{60, -2}, {100, -10}, {0, 10}, {50, 0}, {40, 2}, {52, 0}, {53, -1}};
    for (const Case& c : cases) EXPECT_EQ(Modules::SensitivityOffset(c.sensitivity), c.offset) << c.sensitivity;

    // 99 is not an offset from the table, so the later check proves that the callback ran.
    int applied = 99;
    Modules::applySwipeSensitivity = [&](int d) { applied = d; };
    Modules::valueSensitivity = 100;
    EXPECT_EQ(Modules::UpdateValueSensitivity(), -10);
    EXPECT_EQ(applied, -10);
    // The callback holds a reference to a local variable and must be gone before the test returns.
    Modules::applySwipeSensitivity = nullptr;
    Modules::valueSensitivity = 60;
}

TEST(ModulesScene, CharacterMainUsesTheSecondModelOnlyForTheVipCharacter) {
    engine::World world;
    // With no models in the list the result is null, so callers have to check it.
    EXPECT_EQ(Modules::CharacterMain("001"), nullptr);
    engine::GameObject* shared = world.CreateObject("Shared");
    engine::GameObject* vip = world.CreateObject("Vip");
    Modules::listHeroUse = {shared, vip};
    EXPECT_EQ(Modules::CharacterMain("001"), shared);
    EXPECT_EQ(Modules::CharacterMain("011"), shared);
    EXPECT_EQ(Modules::CharacterMain("005"), vip) << "Bo has a model of his own";
    EXPECT_EQ(Modules::CharacterMain("999"), shared) << "an unknown code shows the shared model";
    // The list holds plain pointers to objects of this world and must not outlive it.
    Modules::listHeroUse.clear();
}

TEST(ModulesScene, SetLayerReachesDescendantsOnlyWhenAsked) {
    engine::World world;
    engine::GameObject* root = world.CreateObject("Root");
    engine::GameObject* child = world.CreateObject("Child", root->transform());
    engine::GameObject* grandChild = world.CreateObject("GrandChild", child->transform());
    Modules::SetLayer(root, 9, false);
    EXPECT_EQ(root->layer, 9);
    EXPECT_EQ(grandChild->layer, 0);
    // Layer 5 on the descendants makes the later return to layer 0 by name visible.
    Modules::SetLayer(root, 5, true);
    EXPECT_EQ(child->layer, 5);
    EXPECT_EQ(grandChild->layer, 5);
    Modules::SetLayer(root, std::string_view("Default"), true);
    EXPECT_EQ(grandChild->layer, 0);
    Modules::SetLayer(root, std::string_view("No Such Layer"), true);
    EXPECT_EQ(grandChild->layer, 0);
}

// The footer moves only when the first flag is true and the second is false. Its height is then
// replaced, not shifted, by minus half the given height in whole numbers: 801 gives -400, whatever
// it was before.
TEST(ModulesScene, FooterMovesBelowTheBannerOnlyWhenTheConfigurationForbidsTheAdaptiveOne) {
    engine::World world;
    engine::GameObject* footer = world.CreateObject("Footer");
    footer->transform()->SetLocalPosition({0, 40, 0});
    Modules::ArrangeFooterBanner(footer, false, false, 801);
    EXPECT_EQ(footer->transform()->localPosition(), engine::vec3(0, 40, 0));
    Modules::ArrangeFooterBanner(footer, true, true, 801);
    EXPECT_EQ(footer->transform()->localPosition(), engine::vec3(0, 40, 0));
    Modules::ArrangeFooterBanner(footer, true, false, 801);
    EXPECT_EQ(footer->transform()->localPosition(), engine::vec3(0, -400, 0));

    world.input().SetScreenSize({540, 960});
    footer->transform()->SetLocalPosition({0, 40, 0});
    Modules::ArrangeFooterBanner(footer);  // no configuration yet
    EXPECT_EQ(footer->transform()->localPosition(), engine::vec3(0, 40, 0));
    // The callback returns an optional so that "not known yet" differs from a plain no. Half of
    // the 960 screen height gives -480.
    Modules::adaptiveBannerAllowed = [] { return std::optional<bool>(false); };
    Modules::ArrangeFooterBanner(footer);
    EXPECT_EQ(footer->transform()->localPosition(), engine::vec3(0, -480, 0));
    Modules::adaptiveBannerAllowed = nullptr;
}

// The two status arrays count different values: a mission counts at 1 and no longer at 2, while a
// challenge counts at 2 and not yet at 1. Missions 3 and 19 therefore give 2, and challenge 0
// alone gives 1.
TEST(ModulesDerived, CompletedMissionAndChallengeCountsComeFromTheSnapshot) {
    StateTestWorld w;
    EXPECT_FALSE(Modules::IsMissionsCompleted());  // no record yet
    EXPECT_EQ(Modules::ChallengesCompletedCount(), 0);
    w.Launch();
    GameData* d = GameDataHandler::Current();
    ASSERT_TRUE(d);
    d->MissionAchievedStatus[3] = 1;
    d->MissionAchievedStatus[5] = 2;  // claimed: not counted
    d->MissionAchievedStatus[19] = 1;
    d->ChallengesStatus[0] = 2;
    d->ChallengesStatus[6] = 1;
    EXPECT_TRUE(Modules::IsMissionsCompleted());
    EXPECT_EQ(Modules::MissionsCompletedCount(), 2);
    EXPECT_TRUE(Modules::IsChallengesCompleted());
    EXPECT_EQ(Modules::ChallengesCompletedCount(), 1);
    d->ChallengesStatus[0] = 1;
    EXPECT_FALSE(Modules::IsChallengesCompleted());
}

TEST(MulticastEvent, ListenersRemovedDuringARaiseAreNotCalled) {
    MulticastEvent<int> e;
    std::vector<std::string> calls;
    int second = 0;
    // The listener captures second by reference because that id exists only after the next Add.
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Remove(second);
    });
    second = e.Add([&](int) { calls.push_back("second"); });
    e.Add([&](int) { calls.push_back("third"); });
    e.Raise(1);
    // Removing the second listener during the raise must not make the loop skip the third.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
    // An unknown id is ignored, so the first and third listeners remain.
    e.Remove(12345);
    EXPECT_EQ(e.ListenerCount(), 2);
    MulticastEvent<> empty;
    empty.Raise();
}
