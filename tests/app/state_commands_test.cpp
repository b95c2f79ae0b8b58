/*
 * Runs the state and prefs commands inside the test process against a temporary data folder, and
 * checks their exit codes, their two output streams and the files left behind. LaunchGame fills
 * the folder the way a start and quit of the game does; State and Prefs then run one command each
 * and hand back parsed JSON or the raw result. Game state lives in process-wide statics, so those
 * two helpers reset the registry first, which makes every value they report come from the folder.
 * The tests move from reading, through folders that cannot be used, to edits that a later state
 * run or launch must agree with.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/StateCommands.h"
#include "state/state_test_world.h"

namespace fs = std::filesystem;

namespace {

// What one command run left behind. The streams are kept apart so a test can demand that a failure
// prints nothing to the normal output.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Takes args by value because argv points into these strings: data() gives writable,
// null-terminated text that stays in place until the command returns. The first argument is the
// command word, where a main function has its program name. No null pointer ends argv, so a
// command has to go by argc.
Result Invoke(int (*command)(int, char**, std::ostream&, std::ostream&), std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    int code = command(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// Every file of a folder, by relative path, with its bytes (a folder's entry is its name only).
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    // A map sorts by path, so two snapshots compare equal whatever order the folder iteration
    // happens to give.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::string name = fs::relative(e.path(), dir).string();
        // Files inside a folder get their own entries through the recursion. Times and permissions
        // are not recorded, so only names and bytes can make two snapshots differ.
        files[name] = e.is_regular_file() ? statetest::ReadFile(e.path().string()) : std::string("<folder>");
    }
    return files;
}

// Each test owns a fresh folder, and the registry is reset on both sides of it so that nothing
// restored in one test is seen by the next.
class StateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        statetest::ResetRegistry();
        dir = engine::Paths::MakeTempDir("lanedash-cmd");
    }
    void TearDown() override {
        statetest::ResetRegistry();
        // The error_code overload does not throw on a file system error, so a failed cleanup
        // cannot turn a passed test into a failed one.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A launch of the game on the folder, then quit; `play` runs while it is up.
    void LaunchGame(engine::DateTime now, const std::function<void()>& play = {}) {
        statetest::StateTestWorld w(now, dir);
        w.Launch();
        // The default argument is an empty std::function, which tests false; calling it would
        // throw std::bad_function_call. The world w lives until the end of this function, so play
        // still finds it up.
        if (play) play();
    }
    nlohmann::json State(const std::string& now) {
        statetest::ResetRegistry();  // each run is a new process
        Result r = Invoke(RunStateCommand, {"state", "--data-dir", dir, "--now", now});
        EXPECT_EQ(r.code, 0) << r.err;
        // A fatal ASSERT is only allowed in a function returning void, so a failed run is recorded
        // above and gives a null JSON value here. That way the parser is not handed the output of
        // a failed command, which it would answer with an exception.
        return r.code == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
    }
    // Puts the command word in front and the folder at the end: {"get", "SaveCoin"} runs as prefs
    // get SaveCoin --data-dir <dir>. An empty list therefore runs prefs with no subcommand at all.
    Result Prefs(std::vector<std::string> args) {
        statetest::ResetRegistry();
        args.insert(args.begin(), "prefs");
        args.push_back("--data-dir");
        args.push_back(dir);
        return Invoke(RunPrefsCommand, args);
    }
    std::string dir;
};

} // namespace

TEST_F(StateCommand, AnEmptyDataFolderShowsTheFirstLaunchValuesAndStaysEmpty) {
    nlohmann::json s = State("2026-12-17T20:00:00");
    // The outer list becomes a JSON object because each entry is a pair that starts with a string,
    // while {"001"} stays an array of one element.
    const nlohmann::json expected = {
        {"totalUseGame", 0},       {"newMissions", true},       {"newChallenge", true},     {"totalScore", 100.0},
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
    // Only the expected keys are compared, so an extra field in the output does not fail the test.
    // JSON numbers compare by value, so it makes no difference whether 100.0 comes back as 100.
    for (const auto& [key, value] : expected.items()) EXPECT_EQ(s[key], value) << key;
    ASSERT_TRUE(s["gameData"].is_object());
    EXPECT_EQ(s["gameData"]["FirstPlay"], true);
    EXPECT_EQ(s["gameData"]["mDailyBonusWeek"], 1);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(StateCommand, ReadsALaunchesStateWithoutWritingAByteOfTheFolder) {
    // Both values are saved before the game quits. State clears the memory afterwards, so 321 and
    // 6 can only be reported if they were read from the folder.
    LaunchGame({2026, 12, 17, 8, 0, 0}, [] {
        Modules::totalCoin = 321;
        Modules::SaveCoin();
        GameDataHandler::Current()->mPlayCount = 6;
        GameDataHandler::SaveNow();
    });
    const auto before = Snapshot(dir);
    // With one of these files absent, the closing comparison would say nothing about whether the
    // command leaves it alone.
    ASSERT_TRUE(before.count("device-id") && before.count("prefs.sqlite") && before.count("GameData.dat"));
    // The same day, a later day, and no --now at all: none counts a launch or rolls the day.
    nlohmann::json sameDay = State("2026-12-17T21:00:00");
    EXPECT_EQ(sameDay["totalUseGame"], 1);
    EXPECT_EQ(sameDay["newMissions"], false);
    EXPECT_EQ(sameDay["totalCoin"], 321);
    EXPECT_EQ(sameDay["gameData"]["mPlayCount"], 6);
    // Run twice, because a run that stored the new day or counted a launch would only show in the
    // one after it, as newChallenge false or a total of 2.
    for (int i = 0; i < 2; ++i) {
        nlohmann::json nextDay = State("2026-12-18T07:00:00");
        EXPECT_EQ(nextDay["totalUseGame"], 1);
        EXPECT_EQ(nextDay["newChallenge"], true);  // what a launch then would see
        EXPECT_EQ(nextDay["totalCoin"], 321);
    }
    // Called directly because the State helper passes --now on every run. Only the exit code is
    // checked, as the rest may depend on the real date.
    statetest::ResetRegistry();
    EXPECT_EQ(Invoke(RunStateCommand, {"state", "--data-dir", dir}).code, 0);
    EXPECT_EQ(Snapshot(dir), before);
}

TEST_F(StateCommand, RejectsABadTimeAndUnknownOptions) {
    Result r = Invoke(RunStateCommand, {"state", "--data-dir", dir, "--now", "tomorrow"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("--now"), std::string::npos);
    EXPECT_NE(Invoke(RunStateCommand, {"state", "--verbose"}).code, 0);
    // A refused time must also leave no settings store behind in the folder.
    EXPECT_FALSE(fs::exists(dir + "/prefs.sqlite"));
}

TEST_F(StateCommand, AnUnusableDataFolderIsAnErrorNamingIt) {
    statetest::WriteFile(dir + "/plain", "x");
    fs::create_directory(dir + "/locked");
    // Read and execute without write: the folder can be listed and entered, which Snapshot needs,
    // but nothing can be created in it.
    fs::permissions(dir + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* name;
        std::string folder;
    };
    std::vector<Case> cases = {
        {"missing", dir + "/absent"},
        {"a regular file", dir + "/plain"},
        {"below a file", dir + "/plain/saves"},
    };
    // Permissions do not bind the superuser, so a read-only folder only counts for others.
    if (::geteuid() != 0) cases.push_back({"a read-only folder", dir + "/locked"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Snapshot(dir);
        // Both commands must treat the same folder alike, each starting from a clean registry.
        for (bool state : {true, false}) {
            statetest::ResetRegistry();
            Result r = state ? Invoke(RunStateCommand, {"state", "--data-dir", c.folder})
                             : Invoke(RunPrefsCommand, {"prefs", "list", "--data-dir", c.folder});
            EXPECT_EQ(r.code, 1) << r.err;
            // The closing quote is part of the search. Without it, the path ending in /plain would
            // also be found in a message about /plain/saves.
            EXPECT_NE(r.err.find("'" + c.folder + "'"), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty());
        }
        EXPECT_EQ(Snapshot(dir), before);
    }
    // Deleting entries inside a folder needs write permission on it, so full rights come back
    // before TearDown clears the tree.
    fs::permissions(dir + "/locked", fs::perms::owner_all);
}

TEST_F(StateCommand, PrefsNeverCreatesAStore) {
    // No launch has run, so the folder holds no store. Even set, which has something to write,
    // must refuse instead of making one.
    const std::vector<std::vector<std::string>> commands{{"list"}, {"get", "SaveCoin"}, {"set", "SaveCoin", "5"}};
    for (const std::vector<std::string>& args : commands) {
        Result r = Prefs(args);
        EXPECT_NE(r.code, 0) << args[0];
        EXPECT_NE(r.err.find("no settings store"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir + "/prefs.sqlite"));
}

TEST_F(StateCommand, PrefsListsGetsAndSetsRawEntries) {
    LaunchGame({2026, 12, 17, 20, 0, 0});
    Result list = Prefs({"list"});
    EXPECT_EQ(list.code, 0);
    // A row is name, tab, type, tab, value and newline. Searching with the newline keeps a count
    // of 1 from matching 10 or 17.
    EXPECT_NE(list.out.find("SaveTotalUseGame\tint\t1\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("SaveOldDay\ttext\t17;12;2026\n"), std::string::npos) << list.out;

    EXPECT_EQ(Prefs({"get", "SaveOldDay"}).out, "17;12;2026\n");
    Result missing = Prefs({"get", "NoSuchKey"});
    EXPECT_NE(missing.code, 0);
    EXPECT_NE(missing.err.find("NoSuchKey"), std::string::npos);

    // An integer entry stays an integer; a text that is not a number is refused for it.
    EXPECT_EQ(Prefs({"set", "SaveTotalUseGame", "41"}).code, 0);
    // Finding int in the row shows that the edit kept the entry's type, which the value alone
    // would not.
    EXPECT_NE(Prefs({"list"}).out.find("SaveTotalUseGame\tint\t41\n"), std::string::npos);
    EXPECT_NE(Prefs({"set", "SaveTotalUseGame", "lots"}).code, 0);
    // The refused text must leave the earlier 41 in place.
    EXPECT_EQ(Prefs({"get", "SaveTotalUseGame"}).out, "41\n");

    // A new key has no type to keep: the digits 12 are stored as text unless --int asks for an
    // integer.
    EXPECT_EQ(Prefs({"set", "NewText", "12"}).code, 0);
    EXPECT_EQ(Prefs({"set", "NewInt", "12", "--int"}).code, 0);
    std::string all = Prefs({"list"}).out;
    EXPECT_NE(all.find("NewText\ttext\t12\n"), std::string::npos);
    EXPECT_NE(all.find("NewInt\tint\t12\n"), std::string::npos);

    // The edited count is reported as it stands, 41 and not 42, since reading the state is not a
    // launch.
    EXPECT_EQ(State("2026-12-17T21:00:00")["totalUseGame"], 41);
}

TEST_F(StateCommand, PrefsSetsACheckedValueTheWayTheGameSavesIt) {
    LaunchGame({2026, 12, 17, 20, 0, 0});
    // One set command and what the state command must then report; restored can differ from the
    // typed text in both type and value.
    struct Case {
        const char* key;
        const char* value;
        const char* field;
        nlohmann::json restored;
    };
    // Several rows change form on the way: 0040 becomes the number 40, the terrain point is kept
    // in thousandths so -1500 reads as -1.5, the code FR becomes language index 2, and the 9 in
    // 0;3;9 comes back as totalWin.
    const Case cases[] = {
        {"SaveCoin", "1000", "totalCoin", 1000},
        {"SaveSkis", "0040", "totalSkis", 40},
        {"SaveScore", "52000", "totalScore", 52000.0},
        {"SaveLevelMagnet", "4", "levelUpgradeMagnet", 4},
        {"SaveBodyHero", "004", "codeHeroUse", "004"},
        {"SaveHeroUnlock", "001;004;007", "listHeroUnlock", {"001", "004", "007"}},
        {"SavePointRunTerrain", "-1500", "pointRunTerrain", -1.5},
        {"SaveSetVolumeBG", "0.5", "volumeBackground", 0.5},
        {"SaveSetLanguage", "FR", "indexLanguage", 2},
        {"SaveGameGuide", "NO", "gameGuide", "NO"},
        {"SaveBonusWinFirst", "0;3;9", "totalWin", 9},
    };
    // All the edits are made before the single read below, so an edit that spoiled an earlier one
    // would be noticed.
    for (const Case& c : cases) {
        Result r = Prefs({"set", c.key, c.value});
        EXPECT_EQ(r.code, 0) << c.key << ": " << r.err;
    }
    nlohmann::json s = State("2026-12-17T21:00:00");
    for (const Case& c : cases) EXPECT_EQ(s[c.field], c.restored) << c.key;
    // Written as the game writes them, twin included: the next real launch agrees.
    statetest::ResetRegistry();
    LaunchGame({2026, 12, 17, 22, 0, 0}, [] {
        EXPECT_EQ(Modules::totalCoin, 1000);
        EXPECT_EQ(Modules::totalSkis, 40);
        EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -1.5f);
    });
    // Typed as 0040, the entry now holds the plain form of the number.
    EXPECT_EQ(Prefs({"get", "SaveSkis"}).out, "40\n");
}

TEST_F(StateCommand, PrefsRefusesACheckedValueTheRestoreCouldNotRead) {
    LaunchGame({2026, 12, 17, 20, 0, 0});
    // 77 is the marker: it differs from the default of 0, so the read at the end can tell an
    // untouched value from one that was lost.
    ASSERT_EQ(Prefs({"set", "SaveCoin", "77"}).code, 0);
    // Each row breaks one rule of its key: a hero code has three digits, a list has no empty part,
    // a day must exist, and the terrain point is a whole number of thousandths, so 1.5 is refused.
    // 99999999999 does not fit a 32-bit int. In the last row 5 is a good value, but --int is not
    // accepted for a checked key.
    const std::vector<std::vector<std::string>> refused{
        {"set", "SaveCoin", "-5"},          {"set", "SaveCoin", "lots"},         {"set", "SaveCoin", "99999999999"},
        {"set", "SaveCoin", ""},            {"set", "SaveBodyHero", "4"},        {"set", "SaveHeroUnlock", "001;;004"},
        {"set", "SaveSetLanguage", "XX"},   {"set", "SaveGameGuide", "no way"}, {"set", "SaveOldDay", "32;1;2026"},
        {"set", "SaveSetVolumeAT", "loud"}, {"set", "SavePointRunTerrain", "1.5"}, {"set", "SaveCoin", "5", "--int"},
    };
    for (const std::vector<std::string>& args : refused) {
        Result r = Prefs(args);
        EXPECT_EQ(r.code, 2) << args[1] << " " << args[2];
        EXPECT_NE(r.err.find(args[1]), std::string::npos) << r.err;
    }
    EXPECT_EQ(State("2026-12-17T21:00:00")["totalCoin"], 77);

    // Without the folder's identifier nothing can be bound to it.
    fs::remove(dir + "/device-id");
    // The value 5 is valid, so the missing identifier is the only cause of failure. The exit code
    // is then 1, as for an unusable folder, and not the 2 of a refused value.
    Result r = Prefs({"set", "SaveCoin", "5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("device identifier"), std::string::npos) << r.err;
}

TEST_F(StateCommand, ARawEditOfACheckedValueRestoresItsDefault) {
    LaunchGame({2026, 12, 17, 20, 0, 0});
    // With --raw the entry changes without its twin, so the command succeeds but the restore no
    // longer accepts the value. 40 skis are accepted when set the normal way, which shows that the
    // amount is not the reason for falling back to 5.
    EXPECT_EQ(Prefs({"set", "SaveCoin", "99999", "--raw"}).code, 0);
    EXPECT_EQ(Prefs({"set", "SaveSkis", "40", "--raw"}).code, 0);
    nlohmann::json s = State("2026-12-17T21:00:00");
    EXPECT_EQ(s["totalCoin"], 0);
    EXPECT_EQ(s["totalSkis"], 5);
}

TEST_F(StateCommand, PrefsRejectsMalformedCommands) {
    // The launch creates a store, so the failures below come from the command line and not from a
    // missing store.
    LaunchGame({2026, 12, 17, 20, 0, 0});
    const std::vector<std::vector<std::string>> commands{{}, {"drop"}, {"get"}, {"set", "OnlyKey"}, {"list", "extra"},
                                                         {"get", "SaveOldDay", "--int"}, {"list", "--raw"}};
    for (const std::vector<std::string>& args : commands) {
        Result r = Prefs(args);
        // The first command is an empty list, where args[0] would read past the end.
        EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
}
