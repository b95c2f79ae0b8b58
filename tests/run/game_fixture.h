#pragma once
// The whole game started headless from its start scene, offline, on a fresh save folder, and
// brought to the menu with the greeting popup closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/GameApp.h"
#include "effects/GameUi.h"
#include "effects/PlainPage.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "run/PageMainGame.h"
#include "services/AlertDialogPopup.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/ServiceOverlay.h"
#include "state/Modules.h"

namespace game_test {

constexpr float kFrame = 1.0f / 60.0f;

// The first-run guide is off unless `guide` is set before SetUp, so a run goes straight into play.
class Game : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::ClearQuitRequest();
        engine::Application::NotifyPause(false);
        dir = engine::Paths::MakeTempDir("lanedash-backkey");
        Open();
    }
    // Starts the game on the save folder and brings it to the menu. The registry outlives a
    // game in this process: its run state starts from the menu.
    void Open() {
        Modules::statusGame = StatusGame::menu;
        Modules::scorePlayer = 0;
        Modules::coinPlayer = 0;
        Modules::speedGame = Modules::minSpeedGame;
        GameAppOptions opts;
        opts.headless = true;
        opts.offline = true;
        opts.dataDir = dir;
        opts.seed = 7;
        // The exit question these tests press through is the desktop's in-game dialog.
        opts.standIns = SdkStandIns::Desktop;
        opts.adsScript = ads;
        game = std::make_unique<GameApp>(opts);
        world().input().SetScreenSize(engine::vec2(540, 960));
        game->Boot("StartScene");
        Modules::gameGuide = guide ? "YES" : "NO";
        for (int i = 0; i < 60 * 30 && !MenuReady(); ++i) Frames(1);
        ASSERT_TRUE(MenuReady());
        Frames(2);  // the controller's start opens the greeting popup
        CloseStartPopups();
    }
    // Closes the game as the window's close button does, then starts it again on the same save.
    void Reopen() {
        game->Shutdown();
        game.reset();
        Open();
    }
    void TearDown() override {
        engine::Application::NotifyPause(false);
        if (game) game->Shutdown();
        game.reset();
        engine::Application::ClearQuitRequest();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    engine::World& world() { return game->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().Frame(kFrame);
    }
    bool MenuReady() {
        PageMainGame* p = PageMainGame::Current();
        return p && p->containUIMenu && p->containUIMenu->activeInHierarchy() && Bridge();
    }
    PageMainGame* page() { return PageMainGame::Current(); }
    CorvelLibHandler_Corvel* Bridge() { return CorvelLibHandler_Corvel::Instance; }
    StackManager& Stack() { return Bridge()->StackManager; }
    bool ExitQuestionOpen() { return ServiceOverlay::Of(world())->dialog->IsOpen(); }
    bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    PlainPage* PausePage() { return Modules::mMissionsPauseBox->GetComponent<PlainPage>(); }
    void PressBack() {
        world().input().QueueKey(engine::Key::Escape, true);
        Frames(1);
        world().input().QueueKey(engine::Key::Escape, false);
        Frames(1);
    }
    // The welcome or age popup that may greet a first start is closed by its button.
    void CloseStartPopups() {
        for (engine::GameObject* popup : {Modules::mPopUpDOB, Modules::mWelcomeBackPopUp})
            if (Shown(popup)) ASSERT_TRUE(GameUi::Press(popup->GetComponent<PlainPage>()->primaryButton));
        Frames(1);
        ASSERT_TRUE(Stack().empty());
    }
    void StartRun() {
        ASSERT_TRUE(GameUi::Press(page()->buttonPlay));
        for (int i = 0; i < 60 * 10 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        Frames(10);
    }

    bool guide = false;
    // How every advert network answers ("complete", "close", "fail"), set before SetUp; empty:
    // as the desktop's advert settings say.
    std::string ads;
    std::string dir;
    std::unique_ptr<GameApp> game;
};

} // namespace game_test
