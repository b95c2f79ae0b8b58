#pragma once
// The whole game launched headless as `lanedash --headless` launches it, on a folder and a
// content tree of the test's choosing, driven frame by frame.
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"

namespace apptest {

constexpr float kFrame = 1.0f / 60.0f;

// A copy of the shipped content that a test may break; the sounds are linked, not copied.
inline std::string CopyOfContent() {
    namespace fs = std::filesystem;
    std::string dst = engine::Paths::MakeTempDir("lanedash-content");
    fs::path src = engine::Paths::DefaultContentDir();
    for (const auto& entry : fs::directory_iterator(src)) {
        fs::path to = fs::path(dst) / entry.path().filename();
        if (entry.path().filename() == "audio") fs::create_directory_symlink(entry.path(), to);
        else fs::copy(entry.path(), to, fs::copy_options::recursive);
    }
    return dst;
}

struct Launch {
    explicit Launch(const std::string& dataDir, const std::string& contentDir = "") {
        engine::Application::ClearQuitRequest();
        engine::Application::NotifyPause(false);
        // The registry outlives a game in this process: start from the menu, as a new one does.
        Modules::statusGame = StatusGame::menu;
        Modules::scorePlayer = 0;
        Modules::coinPlayer = 0;
        Modules::speedGame = Modules::minSpeedGame;
        GameAppOptions opts;
        opts.headless = true;
        opts.offline = true;
        opts.seed = 1;
        opts.dataDir = dataDir;
        opts.contentDir = contentDir;
        game = std::make_unique<GameApp>(opts);
        game->world().input().SetScreenSize(engine::vec2(540, 960));
        game->Boot("StartScene");
    }
    ~Launch() {
        game->Shutdown();
        game.reset();
        engine::Application::ClearQuitRequest();
    }
    engine::World& world() { return game->world(); }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) world().Frame(kFrame);
    }
    bool AtMenu() {
        PageMainGame* p = PageMainGame::Current();
        return p && p->containUIMenu && p->containUIMenu->activeInHierarchy();
    }
    std::unique_ptr<GameApp> game;
};

} // namespace apptest
