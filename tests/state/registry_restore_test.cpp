/*
 * Tests what the game writes to its key-value store and what the next launch makes of it. Values
 * live in static Modules fields; the Save functions write them, and LoadDataSave or a relaunch
 * reads them back. Many entries carry a check bound to the device, and an entry that fails it
 * falls back to its default. Tests damage, copy or age entries between two launches to reach those
 * paths. The rest covers the launch counter, the new-day flags and the event that refreshes stock
 * labels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "localisation/AllLanguages.h"
#include "state/UpdateTextData.h"
#include "state_test_world.h"

using statetest::StateTestWorld;

namespace {

// Writes a checked value the way the game does, so the next launch accepts it.
void Stored(const char* key, const std::string& value) { SaveLoadData::SaveData(key, value, true); }

} // namespace

// The two unlock lists start with "001", the same code that is in use, so the chosen character and
// board are always among the unlocked ones here.
TEST(RegistryRestore, FirstLaunchTakesTheStoreDefaults) {
    StateTestWorld w;
    w.Launch();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_FLOAT_EQ(Modules::totalScore, 100);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::codeSkisUse, "001");
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001"}));
    EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001"}));
    for (int level : {Modules::levelUpgradeRocket, Modules::levelUpgradePower, Modules::levelUpgradeMagnet, Modules::levelUpgradeXPoint,
                      Modules::levelUpgradeCable, Modules::levelUpgradeSkis})
        EXPECT_EQ(level, 0);
    EXPECT_FLOAT_EQ(Modules::volumeBackground, 0.75f);
    EXPECT_FLOAT_EQ(Modules::volumeAction, 1);
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::reducedEffect, 0);
    EXPECT_EQ(Modules::countryEnemy, 1);
    EXPECT_EQ(Modules::curvedWorld, 1);
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::bonusWin, 0);
    EXPECT_EQ(Modules::totalWin, 0);
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    EXPECT_EQ(Modules::fbName, "Player");
    EXPECT_EQ(Modules::totalUseGame, 1);
    // Written during the first restore; everything else waits for its owner's first save.
    EXPECT_EQ(w.store->GetString("SaveOldDay"), "17;12;2026");
    EXPECT_EQ(w.store->GetInt("SaveVersionCode"), 2);
    // Restoring a default does not write it back, so a missing key stays missing until its first
    // save.
    EXPECT_FALSE(w.store->HasKey("SaveCoin"));
}

// The values differ from the first-launch defaults, so an entry that was not saved or not accepted
// shows up as a default after the relaunch.
TEST(RegistryRestore, EverySavedFieldComesBackOnTheNextLaunch) {
    StateTestWorld w;
    w.Launch();
    Modules::totalScore = 12345.5f;  // rounds half to even
    Modules::SaveScore();
    Modules::totalCoin = 1234;
    Modules::SaveCoin();
    Modules::totalKey = 56;
    Modules::SaveKey();
    Modules::totalSkis = 9;
    Modules::SaveSkis();
    Modules::totalHeadStart = 4;
    Modules::SaveHeadStart();
    Modules::totalScoreBooster = 2;
    Modules::SaveScoreBooster();
    Modules::codeHeroUse = "004";
    Modules::SaveBodyHero();
    Modules::codeSkisUse = "003";
    Modules::SaveSkisHero();
    Modules::levelUpgradeMagnet = 7;
    Modules::SaveLevelMagnet();
    Modules::levelUpgradeSkis = 3;
    Modules::SaveLevelSkis();
    Modules::listHeroUnlock = {"001", "004", "007"};
    Modules::SaveListHeroUnlock();
    Modules::listSkisUnlock = {"001", "003"};
    Modules::SaveListSkisUnlock();
    Modules::indexLanguage = 2;
    Modules::volumeBackground = 0.3f;
    Modules::volumeAction = 0;
    Modules::valueSensitivity = 85;
    Modules::reducedEffect = 1;
    Modules::curvedWorld = 0;
    // One call stores the language, both volumes, the sensitivity, the reduced effects and the
    // curved world.
    Modules::SaveSettingValue();
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    Modules::indexTypeTerrain = 3;
    Modules::SaveIndexTypeTerrain();
    Modules::indexRunTerrain = 11;
    Modules::SaveIndexRunTerrain();
    // Stored as whole thousandths: -12.3456 becomes -12346 and comes back as -12.346.
    Modules::pointRunTerrain = -12.3456f;
    Modules::SavePointRunTerrain();
    Modules::pointHeroTerrain = 4.5f;
    Modules::SavePointHeroTerrain();
    Modules::listCodeTerrain = "H01;D02;I03";
    Modules::SaveCodeRunTerrain();
    Modules::dataMissionsUse = "1;2;3;4;5;6";
    Modules::SaveDataMissions();
    Modules::dataChallengeOld = "WORD;x;coins;100,200;9";
    Modules::SaveDataChallengeOld();
    Modules::bonusFirst = 0;
    Modules::bonusWin = 300;
    Modules::totalWin = 12;
    // One call stores all three values set above.
    Modules::SaveBonusWinFirst();

    w.Relaunch(false);  // every save above flushed on its own

    EXPECT_FLOAT_EQ(Modules::totalScore, 12346);
    EXPECT_EQ(Modules::totalCoin, 1234);
    EXPECT_EQ(Modules::totalKey, 56);
    EXPECT_EQ(Modules::totalSkis, 9);
    EXPECT_EQ(Modules::totalHeadStart, 4);
    EXPECT_EQ(Modules::totalScoreBooster, 2);
    EXPECT_EQ(Modules::codeHeroUse, "004");
    EXPECT_EQ(Modules::codeSkisUse, "003");
    EXPECT_EQ(Modules::levelUpgradeMagnet, 7);
    EXPECT_EQ(Modules::levelUpgradeSkis, 3);
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "004", "007"}));
    EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "003"}));
    EXPECT_EQ(Modules::indexLanguage, 2);
    // The store holds the language code and not the index 2.
    EXPECT_EQ(w.store->GetString("SaveSetLanguage"), "FR");
    EXPECT_FLOAT_EQ(Modules::volumeBackground, 0.3f);
    EXPECT_FLOAT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Modules::valueSensitivity, 85);
    EXPECT_EQ(Modules::reducedEffect, 1);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::indexTypeTerrain, 3);
    EXPECT_EQ(Modules::indexRunTerrain, 11);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.346f);
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 4.5f);
    EXPECT_EQ(Modules::listCodeTerrain, "H01;D02;I03");
    EXPECT_EQ(Modules::dataMissionsUse, "1;2;3;4;5;6");
    EXPECT_EQ(Modules::dataChallengeOld, "WORD;x;coins;100,200;9");
    EXPECT_EQ(Modules::bonusFirst, 0);
    EXPECT_EQ(Modules::bonusWin, 300);
    EXPECT_EQ(Modules::totalWin, 12);
}

// Only the text of the entry is changed, so its check still belongs to 500. The edited amount is
// refused outright and does not fall back to the last good one.
TEST(RegistryRestore, AHandEditedCoinTotalRestoresZero) {
    StateTestWorld w;
    w.Launch();
    Modules::totalCoin = 500;
    Modules::SaveCoin();
    w.store->SetString("SaveCoin", "999999");
    // The direct edit goes round the Save functions, so it is flushed here by hand.
    w.store->Save();
    w.Relaunch();
    EXPECT_EQ(Modules::totalCoin, 0);
    // The bad entry stays until the game next saves that key.
    EXPECT_EQ(w.store->GetString("SaveCoin"), "999999");
    // The total in memory is 0 after the refused restore, so this save replaces the bad entry with
    // a valid zero.
    Modules::SaveCoin();
    EXPECT_EQ(w.store->GetString("SaveCoin"), "0");
}

// The whole store is copied with its checks intact, and only the device id differs. All three
// values must still fall back, which shows that the check depends on the device as well as on the
// value.
TEST(RegistryRestore, EntriesCopiedToAnotherDeviceRestoreDefaults) {
    StateTestWorld phone;
    phone.Launch();
    Modules::totalCoin = 800;
    Modules::SaveCoin();
    Modules::listHeroUnlock = {"001", "004"};
    Modules::SaveListHeroUnlock();
    Modules::valueSensitivity = 20;
    Modules::SaveSettingValue();
    // Closing with a save gets every entry into the file before it is copied, and ends the first
    // game before the second starts on the same static fields.
    phone.Close(true);

    std::string otherDir = engine::Paths::MakeTempDir("lanedash-other");
    std::filesystem::copy_file(phone.StorePath(), otherDir + "/prefs.sqlite");
    statetest::WriteFile(otherDir + "/device-id", "QQQQQ" + std::string(27, 'a') + "\n");
    // If the two ids began alike, the test could fail for the wrong reason, so it stops here.
    ASSERT_NE(statetest::ReadFile(phone.dir + "/device-id").substr(0, 5), "QQQQQ");

    StateTestWorld other({2026, 12, 17, 20, 0, 0}, otherDir);
    other.ownsDir = true;
    other.Launch();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001"}));
    EXPECT_EQ(Modules::valueSensitivity, 60);
}

// Reads the same two entries again with LoadDataSave, without a new launch. The stored number is
// divided by 1000, so -1500 gives -1.5.
TEST(RegistryRestore, TrackPositionsAreStoredInThousandths) {
    struct Case {
        const char* stored;
        float restored;
    };
    const Case cases[] = {{"-1500", -1.5f}, {"2250", 2.25f}, {"0", 0.0f}, {"-0", 0.0f}};
    StateTestWorld w;
    w.Launch();
    for (const Case& c : cases) {
        Stored("SavePointRunTerrain", c.stored);
        Stored("SavePointHeroTerrain", c.stored);
        Modules::LoadDataSave();
        EXPECT_FLOAT_EQ(Modules::pointRunTerrain, c.restored) << c.stored;
        EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, c.restored) << c.stored;
    }
    // The other direction rounds to the nearest thousandth. -0.0001 is a tenth of one, so it
    // becomes "0" without a minus sign.
    EXPECT_EQ(Modules::PointText(-1.5f), "-1500");
    EXPECT_EQ(Modules::PointText(-12.3456f), "-12346");
    EXPECT_EQ(Modules::PointText(-0.0001f), "0");
}

TEST(RegistryRestore, UnlockListFailingItsCheckRestoresTheFirstCharacterOnly) {
    StateTestWorld w;
    w.Launch();
    // Loading a valid list first proves that the single entry at the end comes from the refusal,
    // not from a list that was never read.
    Stored("SaveHeroUnlock", "001;004;007");
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "004", "007"}));
    // Adding one code without renewing the check costs the whole list, including 004 and 007,
    // which had been accepted before.
    w.store->SetString("SaveHeroUnlock", "001;004;007;011");
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001"}));
}

TEST(RegistryRestore, AnOlderTrackFormatDropsTheResumePointOnce) {
    StateTestWorld w;
    // The key has to be bound to the device before the entries are stored. Otherwise their checks
    // would not hold at launch, and the hero position would not come back as 1.25.
    w.BindKeyToDevice();
    // Version 1 is older than the 2 that the game writes, so the launch drops the terrain type,
    // index, run position and code list. The hero position is kept.
    w.store->SetInt("SaveVersionCode", 1);
    Stored("SaveIndexTypeTerrain", "2");
    Stored("SaveIndexRunTerrain", "5");
    Stored("SavePointRunTerrain", "7000");
    Stored("SaveCodeRunTerrain", "B1;B2");
    Stored("SavePointHeroTerrain", "1250");
    w.Launch();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0);
    EXPECT_EQ(Modules::listCodeTerrain, "");
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 1.25f);
    // The entry stored beside the code list under the same name plus "mh" has to go as well.
    EXPECT_FALSE(w.store->HasKey("SaveCodeRunTerrainmh"));
    EXPECT_EQ(w.store->GetInt("SaveVersionCode"), 2);

    // The version is now 2, so a resume point saved from here on must survive the next launch.
    Modules::indexRunTerrain = 4;
    Modules::SaveIndexRunTerrain();
    w.Relaunch();
    EXPECT_EQ(Modules::indexRunTerrain, 4);
}

TEST(RegistryRestore, LanguageCodeSelectsTheBuiltInLanguage) {
    struct Case {
        const char* code;
        int index;
    };
    // Codes are matched with their case: "fr" is unknown although FR is index 2. An unknown code
    // gives language 0.
    const Case cases[] = {{"EN", 0}, {"SA", 6}, {"VN", 10}, {"XX", 0}, {"fr", 0}};
    StateTestWorld w;
    w.Launch();
    for (const Case& c : cases) {
        // Starting from 3 shows that the index is really set and not just left as it was.
        Modules::indexLanguage = 3;
        Stored("SaveSetLanguage", c.code);
        Modules::LoadDataSave();
        EXPECT_EQ(Modules::indexLanguage, c.index) << c.code;
    }
}

// A known language that is switched off behaves differently from an unknown code: the current
// index 4 stays, and is not reset to 0.
TEST(RegistryRestore, AnUnsupportedLanguageKeepsTheCurrentOne) {
    StateTestWorld w;
    w.Launch();
    Stored("SaveSetLanguage", "JP");
    AllLanguages::listSupport[7] = false;
    Modules::indexLanguage = 4;
    Modules::LoadDataSave();
    // The support list is shared by all tests, so the entry is switched on again before the check.
    AllLanguages::listSupport[7] = true;
    EXPECT_EQ(Modules::indexLanguage, 4);
}

TEST(RegistryRestore, ChosenBuiltInLanguageIsStoredAsItsCode) {
    StateTestWorld w;
    w.Launch();
    Modules::indexLanguage = 6;
    Modules::SaveSettingValue();
    EXPECT_EQ(w.store->GetString("SaveSetLanguage"), "SA");
    w.Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 6);
}

TEST(LaunchCounter, CountsEachLaunchAndStopsAtOneThousand) {
    StateTestWorld w;
    w.Launch();
    EXPECT_EQ(Modules::totalUseGame, 1);
    w.Relaunch();
    EXPECT_EQ(Modules::totalUseGame, 2);
    // 999 is the last count that can still grow. The next launch makes it 1000, and the two after
    // that leave it there, in memory and in the store.
    w.store->SetInt("SaveTotalUseGame", 999);
    w.Relaunch();
    EXPECT_EQ(Modules::totalUseGame, 1000);
    for (int i = 0; i < 2; ++i) {
        w.Relaunch();
        EXPECT_EQ(Modules::totalUseGame, 1000);
        EXPECT_EQ(w.store->GetInt("SaveTotalUseGame"), 1000);
    }
}

// Only a missing or zero count is treated as a first launch. A negative number or a text is
// counted as 1 but must not stamp the timers again, since that would restart the wait for free
// items.
TEST(LaunchCounter, StoredCountsOutOfRangeAreClampedAndNeverRestartTheFirstLaunch) {
    struct Case {
        const char* name;
        std::function<void(engine::KeyValueStore&)> store;
        int expected;       // the count after this launch
        bool firstLaunch;   // the free-item timers are stamped again
    };
    // The largest int has to be capped before one is added, because the sum would overflow.
    const Case cases[] = {
        {"absent", [](engine::KeyValueStore& s) { s.DeleteKey("SaveTotalUseGame"); }, 1, true},
        {"zero", [](engine::KeyValueStore& s) { s.SetInt("SaveTotalUseGame", 0); }, 1, true},
        {"ordinary", [](engine::KeyValueStore& s) { s.SetInt("SaveTotalUseGame", 41); }, 42, false},
        {"largest int", [](engine::KeyValueStore& s) { s.SetInt("SaveTotalUseGame", std::numeric_limits<int>::max()); }, 1000, false},
        {"above the cap", [](engine::KeyValueStore& s) { s.SetInt("SaveTotalUseGame", 1001); }, 1000, false},
        {"minus one", [](engine::KeyValueStore& s) { s.SetInt("SaveTotalUseGame", -1); }, 1, false},
        {"smallest int", [](engine::KeyValueStore& s) { s.SetInt("SaveTotalUseGame", std::numeric_limits<int>::min()); }, 1, false},
        {"a text", [](engine::KeyValueStore& s) { s.SetString("SaveTotalUseGame", "lots"); }, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateTestWorld w({2027, 3, 5, 14, 7, 9});
        // This launch stamps the timers with day 5. The clock then moves to day 9, so the day read
        // after the relaunch tells whether they were stamped again.
        w.Launch();
        w.clock.Set({2027, 3, 9, 10, 0, 0});
        c.store(*w.store);
        w.store->Save();
        w.Relaunch();
        EXPECT_EQ(Modules::totalUseGame, c.expected);
        EXPECT_EQ(w.store->GetInt("SaveTotalUseGame"), c.expected);
        EXPECT_EQ(Modules::LoadOldDateTime("GetKey").day, c.firstLaunch ? 9 : 5);
        // And the launch after it counts on from there.
        w.Relaunch();
        // A count of 1 goes on to 2, while 1000 stays. The day must not change again, even in the
        // cases that counted as a first launch.
        EXPECT_EQ(Modules::totalUseGame, std::min(c.expected + 1, 1000));
        EXPECT_EQ(Modules::LoadOldDateTime("GetKey").day, c.firstLaunch ? 9 : 5);
    }
}

TEST(LaunchCounter, FirstLaunchStampsTheFreeItemTimersOnce) {
    StateTestWorld w({2027, 3, 5, 14, 7, 9});
    w.Launch();
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), (engine::DateTime{2027, 3, 5, 14, 7, 9}));
    // The time is kept in parts under separate keys, here the 7 minutes of 14:07:09.
    EXPECT_EQ(w.store->GetInt("GetKeyMinute"), 7);
    w.clock.Set({2027, 3, 6, 8, 0, 0});
    w.Relaunch();
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (engine::DateTime{2027, 3, 5, 14, 7, 9}));
}

// The flags follow the calendar day and not the hours passed. Almost 24 hours lie between the
// first two launches without a new day, while the next one comes two seconds later on the clock,
// after midnight, and raises the flags.
TEST(NewDay, TwoLaunchesOnOneDayRaiseTheFlagsOnce) {
    StateTestWorld w({2027, 3, 5, 0, 0, 30});
    w.Launch();
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    EXPECT_EQ(w.store->GetString("SaveOldDay"), "5;3;2027");

    w.clock.Set({2027, 3, 5, 23, 59, 59});
    w.Relaunch();
    EXPECT_FALSE(Modules::newMissions);
    EXPECT_FALSE(Modules::newChallenge);

    w.clock.Set({2027, 3, 6, 0, 0, 1});
    w.Relaunch();
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_EQ(w.store->GetString("SaveOldDay"), "6;3;2027");

    // Same day of another month is another day.
    w.clock.Set({2027, 4, 6, 9, 0, 0});
    w.Relaunch();
    EXPECT_TRUE(Modules::newChallenge);
}

// The five stock saves each raise the event once. Score, hero, settings and upgrade saves leave
// the count at 5.
TEST(ChangeEvent, StockSavesRaiseItAndOtherSavesDoNot) {
    StateTestWorld w;
    int raised = 0;
    int id = Modules::updateTextData.Add([&] { ++raised; });
    Modules::SaveCoin();
    Modules::SaveKey();
    Modules::SaveSkis();
    Modules::SaveHeadStart();
    Modules::SaveScoreBooster();
    EXPECT_EQ(raised, 5);
    Modules::SaveScore();
    Modules::SaveBodyHero();
    Modules::SaveSettingValue();
    Modules::SaveLevelMagnet();
    EXPECT_EQ(raised, 5);
    // The listener holds a reference to the local counter, so it has to be removed before the test
    // ends.
    Modules::updateTextData.Remove(id);
    Modules::SaveCoin();
    EXPECT_EQ(raised, 5);
}

TEST(ChangeEvent, KeyCounterLabelFollowsSavesOnlyWhileShown) {
    StateTestWorld w;
    w.Launch();
    engine::GameObject* label = w.world->CreateObject("KeysLabel");
    // The label is hidden before the component is added, so the data type and the key total are
    // both set when showing it triggers the first refresh.
    label->SetActive(false);
    auto* counter = label->AddComponent<UpdateTextData>();
    counter->mSavingDataType = SavingDataType::Keys;
    Modules::totalKey = 4;
    label->SetActive(true);
    EXPECT_EQ(counter->text, "4");  // refreshed once when shown

    Modules::totalKey = 12;
    Modules::SaveKey();
    EXPECT_EQ(counter->text, "12");
    Modules::totalCoin = 77;
    Modules::SaveCoin();
    EXPECT_EQ(counter->text, "12");  // a coin save refreshes the label with the key total

    label->SetActive(false);
    // Hiding the label removes its listener, so the later save of 30 keys does not reach it and
    // the text stays at 12.
    EXPECT_FALSE(Modules::updateTextData.HasListeners());
    Modules::totalKey = 30;
    Modules::SaveKey();
    EXPECT_EQ(counter->text, "12");
}
