// Shipped content broken on disk: the game falls back to the copy built into it and says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app_launch.h"
#include "localisation/TextReader.h"
#include "platform/core/Log.h"
#include "run/AutoPlayer.h"
#include "effects/GameUi.h"
#include "run/TerrainController.h"

namespace fs = std::filesystem;

namespace {

// One way to spoil a content file. The name goes into the test trace, so a failure tells which
// breakage was in place.
struct Breakage {
    const char* name;
    // Called with a path that Break has just cleared.
    std::function<void(const std::string& path)> make;
};

// The ways a file can be broken in place; each replaces whatever was there.
const Breakage kBreakages[] = {
    {"garbage", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "\x01\x02 not a table \xff\n"; }},
    {"empty", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }},
    {"deleted", [](const std::string&) {}},
    {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
    {"a link to /dev/urandom", [](const std::string& p) { fs::create_symlink("/dev/urandom", p); }},
};

// Removing the file first is the whole of the "deleted" case, and mkfifo and create_symlink both
// need the name to be free.
void Break(const Breakage& b, const std::string& path) {
    fs::remove(path);
    b.make(path);
}

// A null root or an unknown path gives null, which the caller can assert on.
engine::GameObject* Child(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

} // namespace

// Each breakage gets its own content copy and an empty data folder, so neither damage nor saved
// progress carries over to the next.
TEST(BrokenContent, ASceneListThatCannotBeLaidIsReplacedByTheBuiltInOne) {
    for (const Breakage& b : kBreakages) {
        SCOPED_TRACE(b.name);
        std::string content = apptest::CopyOfContent();
        std::string data = engine::Paths::MakeTempDir("lanedash-broken");
        Break(b, content + "/segments/scenes.txt");
        // Capture starts before the launch to catch what is logged from construction on. The inner
        // scope shuts the game down before the log is taken and the folders are removed.
        engine::Log::SetCapture(true);
        {
            apptest::Launch launch(data, content);
            engine::GameObject* player = launch.world().CreateObject("Player");
            // The auto player has to survive scene loads after the start scene, or nobody would
            // play the run.
            player->DontDestroyOnLoad();
            player->AddComponent<AutoPlayer>();
            launch.Seconds(40);
            TerrainController* track = TerrainController::Current();
            ASSERT_NE(track, nullptr);
            // The run goes on down a track rather than ending at once with nothing laid.
            EXPECT_GT(track->segmentsLaid, 10);
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_GT(Modules::scorePlayer, 100);
        }
        std::string log = engine::Log::TakeCaptured();
        engine::Log::SetCapture(false);
        EXPECT_NE(log.find("E [Track] segments/scenes.txt"), std::string::npos) << log.substr(0, 2000);
        EXPECT_NE(log.find("built into the game"), std::string::npos);
        fs::remove_all(content);
        fs::remove_all(data);
    }
}

TEST(BrokenContent, ALanguageTableThatCannotBeReadStillLabelsThePlayButton) {
    for (const Breakage& b : kBreakages) {
        SCOPED_TRACE(b.name);
        std::string content = apptest::CopyOfContent();
        std::string data = engine::Paths::MakeTempDir("lanedash-broken");
        Break(b, content + "/MultiLanguageData.tsv");
        Localization::TextReader::Unload();  // read once per process: this launch is a new one
        engine::Log::SetCapture(true);
        {
            apptest::Launch launch(data, content);
            // Gives the menu at most 1800 frames, 30 simulated seconds, and stops at the first one
            // that shows it. Seconds(kFrame) steps exactly one frame, as 1 + 0.5 is cut to 1.
            for (int i = 0; i < 60 * 30 && !launch.AtMenu(); ++i) launch.Seconds(apptest::kFrame);
            ASSERT_TRUE(launch.AtMenu());
            launch.Seconds(0.5f);
            engine::GameObject* label = Child(PageMainGame::Current()->containUIMenu, "PlayBack/PlayText");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(GameUi::Get(label), "Tap to play");
        }
        std::string log = engine::Log::TakeCaptured();
        engine::Log::SetCapture(false);
        // The full path is expected, so the message must name the table in this test's copy of the
        // content.
        EXPECT_NE(log.find("E [Language] the language table " + content + "/MultiLanguageData.tsv"), std::string::npos)
            << log.substr(0, 2000);
        // Drops what this launch loaded, so that later tests in the process read their own table.
        Localization::TextReader::Unload();
        fs::remove_all(content);
        fs::remove_all(data);
    }
}
