/*
 * Checks how the GameData record gets to disk and back, first as JSON text alone and then through
 * a launched game. Tests that need the game build a StateTestWorld, and its Launch loads the
 * record or creates one. They change it through GameDataHandler::Current() and then read the file
 * or relaunch to see what really reached the disk. Relaunch(false) closes without a last save, so
 * it stands in for a crash. The AtomicFile tests at the end cover the file writes on their own,
 * including several threads writing one path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "state/AtomicFile.h"
#include "state_test_world.h"

namespace fs = std::filesystem;
using statetest::ReadFile;
using statetest::StateTestWorld;
using statetest::WriteFile;

namespace {

// The JSON keys a fresh record must have. The first-start test compares both presence and count
// against this list, so a field added to the record has to be added here as well.
const char* const kAllFields[] = {
    "isRated", "MissionAchievedStatus", "PreviousMissionData", "MissionsCollectedTimes", "MissionsCollectingData",
    "MissionsTargets", "MissionsRewards", "MissionsType", "MissionsData", "MissionSkipButtonData", "MissionSkipButtonShowData",
    "MissionCompleted", "MissionsAlloted", "FirstPlay", "TargetCountRandomGift", "CollectedCountRandomGift",
    "mFreeStuffVideosDataA", "mFreeStuffVideosDataB", "mFreeStuffVideosDataC", "mFreeStuffVideosDataD", "mPlayCount",
    "mUIIntroStep", "mUIIntroCompleted", "JuiceCollected", "CookieCollected", "DonutCollected", "CupCakeCollected",
    "PizzaCollected", "StrawberryCollected", "EggCollected", "mUserProfileName", "mSpinWheelUnlocked", "mEventDateTime",
    "mEventClaimed", "mCanShowWelcomeBack", "mUserDOBYear", "mUserDOBYearSaved", "mWordChallengeCompleted", "ChallengesStatus",
    "ChallengesCollectingData", "ChallengesTargetData", "ChallengesCollectedTimes", "ChallengesRewards", "mDailyBonusWeek",
    "mDailyBonusCollectedDays", "miniMoregames", "miniMoregamesVersion"};

// Parsing throws on malformed text, so a damaged file fails the calling test instead of giving an
// empty value.
nlohmann::json FileJson(const std::string& path) { return nlohmann::json::parse(ReadFile(path)); }

// Returns bare file names in a set, because directory iteration has no fixed order and the tests
// compare the whole folder content at once.
std::set<std::string> FolderEntries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

} // namespace

TEST(Snapshot, FirstStartWritesAFreshRecordListingEveryField) {
    StateTestWorld w;
    w.Launch();
    ASSERT_TRUE(fs::exists(w.GameDataPath()));
    nlohmann::json j = FileJson(w.GameDataPath());
    for (const char* field : kAllFields) EXPECT_TRUE(j.contains(field)) << field;
    // The loop above finds keys that are missing. The equal count finds keys that were written but
    // are not in the list.
    EXPECT_EQ(j.size(), std::size(kAllFields));
    EXPECT_EQ(j["FirstPlay"], true);
    EXPECT_EQ(j["mDailyBonusWeek"], 1);
    EXPECT_EQ(j["mUserProfileName"], "Player");
    // The slots start at -1 because 0 is a value a slot can hold, as in the healthy record of the
    // repair test.
    EXPECT_EQ(j["PreviousMissionData"], nlohmann::json({-1, -1, -1}));
    EXPECT_EQ(j["MissionsTargets"].size(), 20u);
    EXPECT_EQ(j["ChallengesStatus"].size(), 7u);
}

// Sets a bool, numbers, texts, number arrays and a string list away from their initial values,
// since a field left at its default would compare equal even if the conversion had dropped it.
TEST(Snapshot, JsonFormRoundTripsEveryFieldAsAscii) {
    GameData d;
    d.isRated = true;
    d.MissionsCollectingData[4] = 17;
    d.PreviousMissionData = {2, 9, 14};
    // The name needs both kinds of escape: one for the letter outside ASCII and one for the
    // quotes.
    d.mUserProfileName = "Zoë \"the\" runner";
    d.mEventDateTime = "2027-01-02T03:04:05";
    d.ChallengesRewards = {50, 75, 100, 125, 150, 50, 75};
    d.miniMoregames = {"com.example.one", "com.example.two"};
    d.mDailyBonusCollectedDays = 15;
    std::string json = d.ToJson();
    // The loop variable is unsigned on purpose. Where plain char is signed, a byte above 0x7F
    // would be negative and pass the comparison.
    for (unsigned char c : json) EXPECT_LT(c, 0x80);
    std::optional<GameData> back = GameData::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
}

// Each field is judged on its own, so one bad value does not cost the others. Only text that is
// not a complete JSON object gives no record at all.
TEST(Snapshot, FieldsMissingOrOfTheWrongKindKeepTheirInitialValues) {
    // Here 12 is taken, "yes" is not a bool, 5 is not a text, 99999999999 does not fit an int, and
    // the unknown key is ignored.
    std::optional<GameData> d = GameData::FromJson(
        R"({"mPlayCount": 12, "FirstPlay": "yes", "MissionsTargets": [1, "x"], "mUserProfileName": 5,
            "ChallengesStatus": [2, 2, 2, 2, 2, 2, 2], "mDailyBonusWeek": 99999999999, "unknownField": 1})");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mPlayCount, 12);
    EXPECT_TRUE(d->FirstPlay);
    // One bad element rejects the whole array, so the leading 1 is not kept either.
    EXPECT_EQ(d->MissionsTargets, std::vector<int>(20, 0));
    EXPECT_EQ(d->mUserProfileName, "Player");
    EXPECT_EQ(d->ChallengesStatus, std::vector<int>(7, 2));
    EXPECT_EQ(d->mDailyBonusWeek, 1);
    EXPECT_EQ(d->PreviousMissionData, (std::vector<int>{-1, -1, -1}));
    // The first text is valid JSON but an array, and the second breaks off inside a value.
    EXPECT_FALSE(GameData::FromJson("[1, 2, 3]"));
    EXPECT_FALSE(GameData::FromJson("{\"isRated\": tr"));
}

TEST(Snapshot, RepairResetsOnlyArraysOfTheWrongLength) {
    // One way to damage a record and the check that belongs to it. The text in what names the case
    // when an expectation fails.
    struct Case {
        const char* what;
        std::function<void(GameData&)> damage;
        std::function<void(const GameData&)> check;
    };
    // The lengths lie on both sides of the expected ones: 19 and 25 around 20, 6 and 0 below 7. A
    // wrong array is replaced by its initial values, not padded or cut, so 19 fives become 20
    // zeros. The last case is a range rule for a single number, not a length.
    const Case cases[] = {
        {"a mission array one short", [](GameData& d) { d.MissionsTargets.assign(19, 5); },
         [](const GameData& d) { EXPECT_EQ(d.MissionsTargets, std::vector<int>(20, 0)); }},
        {"a mission array too long", [](GameData& d) { d.MissionSkipButtonShowData.assign(25, 1); },
         [](const GameData& d) { EXPECT_EQ(d.MissionSkipButtonShowData, std::vector<int>(20, 0)); }},
        {"previous missions of the wrong length", [](GameData& d) { d.PreviousMissionData = {4, 5}; },
         [](const GameData& d) { EXPECT_EQ(d.PreviousMissionData, (std::vector<int>{-1, -1, -1})); }},
        {"challenge status one short", [](GameData& d) { d.ChallengesStatus.assign(6, 2); },
         [](const GameData& d) { EXPECT_EQ(d.ChallengesStatus, std::vector<int>(7, 0)); }},
        {"challenge rewards empty", [](GameData& d) { d.ChallengesRewards.clear(); },
         [](const GameData& d) { EXPECT_EQ(d.ChallengesRewards, std::vector<int>(7, 0)); }},
        {"bonus week zero", [](GameData& d) { d.mDailyBonusWeek = 0; }, [](const GameData& d) { EXPECT_EQ(d.mDailyBonusWeek, 1); }},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps one kind of damage from reaching the next. The values
        // set below mark arrays that Repair must leave alone.
        GameData d;
        d.PreviousMissionData = {3, 8, 12};
        d.MissionsCollectingData[8] = 6;
        d.ChallengesCollectingData[2] = 4;
        c.damage(d);
        // True means that Repair changed something. The healthy record after the loop gives false.
        EXPECT_TRUE(GameDataHandler::Repair(d)) << c.what;
        c.check(d);
        // Progress in arrays of the right length is kept.
        if (d.PreviousMissionData != std::vector<int>{-1, -1, -1}) {
            EXPECT_EQ(d.PreviousMissionData, (std::vector<int>{3, 8, 12})) << c.what;
        }
        EXPECT_EQ(d.MissionsCollectingData[8], 6) << c.what;
        EXPECT_EQ(d.ChallengesCollectingData[2], 4) << c.what;
    }
    GameData healthy;
    healthy.PreviousMissionData = {0, 1, 2};
    EXPECT_FALSE(GameDataHandler::Repair(healthy));
}

// The damaged record is in place before Launch and the test never saves, so repaired values in the
// file can only come from the launch itself. The play count of 42 shows that the rest of the
// record survived.
TEST(Snapshot, ARepairedRecordIsSavedAtOnce) {
    StateTestWorld w;
    GameData old;
    old.MissionsTargets.assign(19, 5);
    old.mDailyBonusWeek = 0;
    old.mPlayCount = 42;
    WriteFile(w.GameDataPath(), old.ToJson());
    w.Launch();
    nlohmann::json j = FileJson(w.GameDataPath());
    EXPECT_EQ(j["MissionsTargets"], nlohmann::json(std::vector<int>(20, 0)));
    EXPECT_EQ(j["mDailyBonusWeek"], 1);
    EXPECT_EQ(j["mPlayCount"], 42);
}

TEST(Snapshot, AnUnreadableFileIsKeptAsideAndAFreshRecordTakesOver) {
    GameData played;
    played.mPlayCount = 30;
    std::string full = played.ToJson();
    // The length 9 is given because a string built from the literal alone would end at its leading
    // zero byte and be empty. The third entry is JSON cut in half, and the last one parses but is
    // not an object.
    const std::string damaged[] = {"", std::string("\x00\x01garbage", 9), full.substr(0, full.size() / 2), "[]"};
    for (const std::string& bytes : damaged) {
        // A new world for each case means that no earlier damaged copy exists, so the suffix is -1
        // every time.
        StateTestWorld w;
        WriteFile(w.GameDataPath(), bytes);
        // Capture is switched off again before the first ASSERT, which could leave the test early
        // and keep capturing during later tests.
        engine::Log::SetCapture(true);
        w.Launch();
        std::string log = engine::Log::TakeCaptured();
        engine::Log::SetCapture(false);
        ASSERT_TRUE(GameDataHandler::Current());
        EXPECT_EQ(GameDataHandler::Current()->mPlayCount, 0);
        EXPECT_TRUE(GameDataHandler::Current()->FirstPlay);
        // For the empty file the test asks only for a fresh record. The copy and the log entry are
        // checked for files that had content.
        if (!bytes.empty()) {
            EXPECT_EQ(ReadFile(w.GameDataPath() + ".corrupt-1"), bytes);
            EXPECT_NE(log.find("corrupt-1"), std::string::npos) << log;
        }
        EXPECT_TRUE(GameData::FromJson(ReadFile(w.GameDataPath())));
    }
}

TEST(Snapshot, SaveNowKeepsProgressThroughACrash) {
    StateTestWorld w;
    w.Launch();
    GameDataHandler::Current()->MissionsCollectingData[2] = 9;
    GameDataHandler::Current()->ChallengesStatus[1] = 2;
    EXPECT_TRUE(GameDataHandler::SaveNow());
    w.Relaunch(false);
    EXPECT_EQ(GameDataHandler::Current()->MissionsCollectingData[2], 9);
    EXPECT_EQ(GameDataHandler::Current()->ChallengesStatus[1], 2);
    // A temporary file used for the save must be gone from the data folder by now.
    for (const std::string& name : FolderEntries(w.dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// One pause has to do two things: write the record and flush the store. The pause after Close has
// no expectation of its own, but a listener left behind would be called for a handler that no
// longer exists.
TEST(Snapshot, AppPauseWritesTheRecordAndFlushesTheStore) {
    StateTestWorld w;
    w.Launch();
    GameDataHandler::Current()->MissionsCollectingData[4] = 17;
    // A timer property written without a save of its own, as the daily bonus does.
    w.store->SetInt("DailyBonusDay", 3);
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    // The system ends the paused app: nothing else is saved.
    w.Relaunch(false);
    EXPECT_EQ(GameDataHandler::Current()->MissionsCollectingData[4], 17);
    EXPECT_EQ(w.store->GetInt("DailyBonusDay"), 3);

    // Once the handler is gone it no longer listens.
    w.Close(false);
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
}

TEST(Snapshot, AFailedSaveIsReportedAndLogged) {
    StateTestWorld w;
    w.Launch();
    GameDataHandler::Current()->mPlayCount = 8;
    // The data folder has turned into a file: no write can land.
    std::string blocked = w.dir + "/gone";
    // With a plain file where a folder is needed, writing fails whatever rights the test runs
    // with. The switch comes after Launch, so only the save is affected.
    WriteFile(blocked, "x");
    GameConstants_Corvel::SetDataFolder(blocked);
    engine::Log::SetCapture(true);
    EXPECT_FALSE(GameDataHandler::SaveNow());
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    EXPECT_NE(log.find("E [GameData] the snapshot was not saved"), std::string::npos) << log;
    // This setting is shared by the whole process and must not keep pointing at the blocked path
    // in later tests.
    GameConstants_Corvel::SetDataFolder("");
}

// The file still holds the older count when the second load starts. The load must not read it over
// the record in memory, and afterwards the file has the 5 too, although the test never calls
// SaveNow.
TEST(Snapshot, LoadingAgainKeepsTheRecordInMemory) {
    StateTestWorld w;
    w.Launch();
    GameDataHandler::Current()->mPlayCount = 5;
    GameDataHandler::Instance->NoInternetLoadGameData();
    EXPECT_EQ(GameDataHandler::Current()->mPlayCount, 5);
    EXPECT_EQ(FileJson(w.GameDataPath())["mPlayCount"], 5);
}

// Current() is null while no handler exists, so code that can run that early has to check it
// before use.
TEST(Snapshot, SaveNowWithoutAHandlerDoesNothing) {
    statetest::ResetRegistry();
    EXPECT_FALSE(GameDataHandler::SaveNow());
    EXPECT_EQ(GameDataHandler::Current(), nullptr);
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    std::string dir = engine::Paths::MakeTempDir("lanedash-atomic");
    std::string path = dir + "/record.dat";
    // The first text is longer than the second, so a write over the old bytes without replacing
    // the file would leave a visible tail.
    EXPECT_TRUE(AtomicFile::Write(path, "first version, rather long"));
    EXPECT_TRUE(AtomicFile::Write(path, "second"));
    EXPECT_EQ(AtomicFile::Read(path), "second");
    EXPECT_EQ(FolderEntries(dir), std::set<std::string>{"record.dat"});
    EXPECT_FALSE(AtomicFile::Read(dir + "/absent"));
    // A folder in the way: the write fails and reports it.
    fs::create_directory(dir + "/blocked");
    EXPECT_FALSE(AtomicFile::Write(dir + "/blocked", "x"));
    // The failed write must clean up as well: no temporary may remain beside the two known
    // entries.
    EXPECT_EQ(FolderEntries(dir), (std::set<std::string>{"blocked", "record.dat"}));
    fs::remove_all(dir);
}

TEST(AtomicFile, WritersAtTheSameTimeEachLandWholeAndSucceed) {
    // Two launches on one data folder save the snapshot at the same moment: neither may tear
    // or drop the other's file, and neither may be told it saved when it did not.
    std::string dir = engine::Paths::MakeTempDir("lanedash-atomic");
    std::string path = dir + "/GameData.dat";
    constexpr int kWriters = 4, kWrites = 150;
    // Each writer has its own letter and length, so a mix of two writes matches neither. For
    // example, writer 2 at n = 149 gives 2074 times 'c' and then "149", 2077 bytes in all.
    auto contents = [](int writer, int n) { return std::string(2000 + 37 * writer, static_cast<char>('a' + writer)) + std::to_string(n); };
    // Each thread counts only in its own element, so no lock is needed. The totals are read after
    // the joins.
    std::vector<int> failures(kWriters, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kWriters; ++t)
        threads.emplace_back([&, t] {
            // The writer number t is captured by value because the loop outside goes on changing
            // it while the threads run.
            for (int n = 0; n < kWrites; ++n)
                if (!AtomicFile::Write(path, contents(t, n))) ++failures[t];
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kWriters; ++t) EXPECT_EQ(failures[t], 0) << "writer " << t;
    std::string last = ReadFile(path);
    bool whole = false;
    // Any earlier write is followed by a later one from the same writer, so the last write of all
    // must be some writer's number 149. Which writer it is depends on timing.
    for (int t = 0; t < kWriters; ++t) whole = whole || last == contents(t, kWrites - 1);
    EXPECT_TRUE(whole) << "the file holds a torn or stale write of " << last.size() << " bytes";
    EXPECT_EQ(FolderEntries(dir), std::set<std::string>{"GameData.dat"});
    fs::remove_all(dir);
}
