// The table of checked keys that support tools write through agrees with what the game saves.
#include <gtest/gtest.h>

#include "state/SaveKeys.h"
#include "state_test_world.h"

using statetest::StateTestWorld;

// The savers run against values chosen to be awkward in text form (a fraction, a negative number,
// lists), and then the store itself is walked. The keys under test are therefore the ones really
// written.
TEST(SaveKeys, EveryCheckedValueTheGameWritesIsInTheTableInItsExactForm) {
    StateTestWorld w;
    w.Launch();
    Modules::totalScore = 1234.5f;
    Modules::totalCoin = 40;
    Modules::pointRunTerrain = -2.25f;
    Modules::pointHeroTerrain = 1.5f;
    Modules::volumeBackground = 0.3f;
    Modules::listHeroUnlock = {"001", "003"};
    Modules::listCodeTerrain = "C01;C02;C03;C04";
    Modules::dataMissionsUse = "1;2;3";
    Modules::indexLanguage = 2;
    for (void (*save)() : {Modules::SaveScore, Modules::SaveCoin, Modules::SaveKey, Modules::SaveSkis, Modules::SaveHeadStart,
                           Modules::SaveScoreBooster, Modules::SaveBodyHero, Modules::SaveSkisHero, Modules::SaveLevelRocket,
                           Modules::SaveLevelPower, Modules::SaveLevelMagnet, Modules::SaveLevelXPoint, Modules::SaveLevelCable,
                           Modules::SaveLevelSkis, Modules::SaveListHeroUnlock, Modules::SaveListSkisUnlock, Modules::SaveGameGuide,
                           Modules::SaveDataMissions, Modules::SaveDataChallenge, Modules::SaveDataMissionsOld,
                           Modules::SaveDataChallengeOld, Modules::SaveIndexTypeTerrain, Modules::SaveIndexRunTerrain,
                           Modules::SavePointRunTerrain, Modules::SavePointHeroTerrain, Modules::SaveCodeRunTerrain,
                           Modules::SaveBonusWinFirst, Modules::SaveSettingValue})
        save();
    int checked = 0;
    for (const std::string& key : w.store->Keys()) {
        // A checked save leaves a second entry under the key plus "mh". Asking for that entry also
        // passes over the twins themselves, since "SaveCoinmh" has no "SaveCoinmhmh".
        if (!w.store->HasKey(key + "mh")) continue;
        ++checked;
        std::optional<SaveKeys::ValueForm> form = SaveKeys::FormOf(key);
        // ASSERT and not EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(form) << key << " is saved with a twin but missing from the table";
        std::string value = w.store->GetString(key), why;
        EXPECT_EQ(SaveKeys::Canonical(*form, value, why), value) << key << ": " << why;
    }
    // Without this floor the test would pass on a store where the loop matched nothing.
    EXPECT_GE(checked, 30);
    EXPECT_FALSE(SaveKeys::FormOf("SaveTotalUseGame"));  // saved without a twin
}
