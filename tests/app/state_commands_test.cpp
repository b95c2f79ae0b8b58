#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/StateCommands.h"
#include "state/state_test_world.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result Invoke(int (*command)(int, char**, std::ostream&, std::ostream&), std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    int code = command(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

class StateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        statetest::ResetRegistry();
        dir = engine::Paths::MakeTempDir("lanedash-cmd");
    }
    void TearDown() override {
        statetest::ResetRegistry();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    nlohmann::json State(const std::string& now) {
        statetest::ResetRegistry();  // each run is a new process
        Result r = Invoke(RunStateCommand, {"state", "--data-dir", dir, "--now", now});
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::json::parse(r.out);
    }
    Result Prefs(std::vector<std::string> args) {
        args.insert(args.begin(), "prefs");
        args.push_back("--data-dir");
        args.push_back(dir);
        return Invoke(RunPrefsCommand, args);
    }
    std::string dir;
};

} // namespace

TEST_F(StateCommand, NewDataFolderShowsTheFirstLaunchValues) {
    nlohmann::json s = State("2026-12-17T20:00:00");
    const nlohmann::json expected = {
        {"totalUseGame", 1},       {"newMissions", true},       {"newChallenge", true},     {"totalScore", 100.0},
        {"totalCoin", 0},          {"totalKey", 0},             {"totalSkis", 5},           {"totalHeadStart", 3},
        {"totalScoreBooster", 0},  {"codeHeroUse", "001"},      {"codeSkisUse", "001"},     {"levelUpgradeRocket", 0},
        {"levelUpgradePower", 0},  {"levelUpgradeMagnet", 0},   {"levelUpgradeXPoint", 0},  {"levelUpgradeCable", 0},
        {"levelUpgradeSkis", 0},   {"listHeroUnlock", {"001"}}, {"listSkisUnlock", {"001"}}, {"indexLanguage", 0},
        {"currentLanguageIndex", 0}, {"volumeBackground", 0.75}, {"volumeAction", 1.0},     {"reducedEffect", 0},
        {"valueSensitivity", 60},  {"countryEnemy", 1},         {"curvedWorld", 1},         {"indexTypeTerrain", 0},
        {"indexRunTerrain", 0},    {"pointRunTerrain", 0.0},    {"pointHeroTerrain", 0.0},  {"listCodeTerrain", ""},
        {"gameGuide", "YES"},      {"dataMissionsUse", ""},     {"dataChallengeUse", ""},   {"dataMissionsOld", ""},
        {"dataChallengeOld", ""},  {"bonusFirst", 1},           {"bonusWin", 0},            {"totalWin", 0},
        {"fbName", "Player"}};
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(s[key], value) << key;
    ASSERT_TRUE(s["gameData"].is_object());
    EXPECT_EQ(s["gameData"]["FirstPlay"], true);
    EXPECT_EQ(s["gameData"]["mDailyBonusWeek"], 1);
    EXPECT_TRUE(fs::exists(dir + "/prefs.sqlite"));
    EXPECT_TRUE(fs::exists(dir + "/GameData.dat"));
}

TEST_F(StateCommand, EachRunCountsAsALaunch) {
    EXPECT_EQ(State("2026-12-17T08:00:00")["totalUseGame"], 1);
    nlohmann::json later = State("2026-12-17T21:00:00");
    EXPECT_EQ(later["totalUseGame"], 2);
    EXPECT_EQ(later["newMissions"], false);
    EXPECT_EQ(State("2026-12-18T07:00:00")["newChallenge"], true);
}

TEST_F(StateCommand, RejectsABadTimeAndUnknownOptions) {
    Result r = Invoke(RunStateCommand, {"state", "--data-dir", dir, "--now", "tomorrow"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("--now"), std::string::npos);
    EXPECT_NE(Invoke(RunStateCommand, {"state", "--verbose"}).code, 0);
    EXPECT_FALSE(fs::exists(dir + "/prefs.sqlite"));
}

TEST_F(StateCommand, PrefsNeverCreatesAStore) {
    const std::vector<std::vector<std::string>> commands{{"list"}, {"get", "SaveCoin"}, {"set", "SaveCoin", "5"}};
    for (const std::vector<std::string>& args : commands) {
        Result r = Prefs(args);
        EXPECT_NE(r.code, 0) << args[0];
        EXPECT_NE(r.err.find("no settings store"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir + "/prefs.sqlite"));
}

TEST_F(StateCommand, PrefsListsGetsAndSetsRawEntries) {
    State("2026-12-17T20:00:00");
    Result list = Prefs({"list"});
    EXPECT_EQ(list.code, 0);
    EXPECT_NE(list.out.find("SaveTotalUseGame\tint\t1\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("SaveOldDay\ttext\t17;12;2026\n"), std::string::npos) << list.out;

    EXPECT_EQ(Prefs({"get", "SaveOldDay"}).out, "17;12;2026\n");
    Result missing = Prefs({"get", "NoSuchKey"});
    EXPECT_NE(missing.code, 0);
    EXPECT_NE(missing.err.find("NoSuchKey"), std::string::npos);

    // An integer entry stays an integer; a text that is not a number is refused for it.
    EXPECT_EQ(Prefs({"set", "SaveTotalUseGame", "41"}).code, 0);
    EXPECT_NE(Prefs({"list"}).out.find("SaveTotalUseGame\tint\t41\n"), std::string::npos);
    EXPECT_NE(Prefs({"set", "SaveTotalUseGame", "lots"}).code, 0);
    EXPECT_EQ(Prefs({"get", "SaveTotalUseGame"}).out, "41\n");

    EXPECT_EQ(Prefs({"set", "NewText", "12"}).code, 0);
    EXPECT_EQ(Prefs({"set", "NewInt", "12", "--int"}).code, 0);
    std::string all = Prefs({"list"}).out;
    EXPECT_NE(all.find("NewText\ttext\t12\n"), std::string::npos);
    EXPECT_NE(all.find("NewInt\tint\t12\n"), std::string::npos);

    EXPECT_EQ(State("2026-12-17T21:00:00")["totalUseGame"], 42);
}

TEST_F(StateCommand, APrefsEditOfACheckedValueRestoresItsDefault) {
    State("2026-12-17T20:00:00");
    EXPECT_EQ(Prefs({"set", "SaveCoin", "99999"}).code, 0);
    EXPECT_EQ(Prefs({"set", "SaveSkis", "40"}).code, 0);
    nlohmann::json s = State("2026-12-17T21:00:00");
    EXPECT_EQ(s["totalCoin"], 0);
    EXPECT_EQ(s["totalSkis"], 5);
}

TEST_F(StateCommand, PrefsRejectsMalformedCommands) {
    State("2026-12-17T20:00:00");
    const std::vector<std::vector<std::string>> commands{{}, {"drop"}, {"get"}, {"set", "OnlyKey"}, {"list", "extra"},
                                                         {"get", "SaveOldDay", "--int"}};
    for (const std::vector<std::string>& args : commands) {
        Result r = Prefs(args);
        EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
}
