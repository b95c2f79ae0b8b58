// The device back key and the app going to the background, in the whole game started headless:
// one press runs one action, whichever page is open.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameApp.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "run/PageMainGame.h"
#include "run/PlainPage.h"
#include "run/RunUi.h"
#include "services/AlertDialogPopup.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/ServiceOverlay.h"
#include "state/Modules.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game from its start scene to the menu, offline, on a fresh save folder; the first-run
// guide is off so a run goes straight into play.
class Game : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::ClearQuitRequest();
        engine::Application::NotifyPause(false);
        Modules::statusGame = StatusGame::menu;
        Modules::scorePlayer = 0;
        Modules::coinPlayer = 0;
        Modules::speedGame = Modules::minSpeedGame;
        dir = engine::Paths::MakeTempDir("lanedash-backkey");
        GameAppOptions opts;
        opts.headless = true;
        opts.offline = true;
        opts.dataDir = dir;
        opts.seed = 7;
        game = std::make_unique<GameApp>(opts);
        world().input().SetScreenSize(engine::vec2(540, 960));
        game->Boot("StartScene");
        Modules::gameGuide = "NO";
        for (int i = 0; i < 60 * 30 && !MenuReady(); ++i) Frames(1);
        ASSERT_TRUE(MenuReady());
        Frames(2);  // the controller's start opens the greeting popup
        CloseStartPopups();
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
    PlainPage* PausePage() { return page()->mMissionsPauseBox->GetComponent<PlainPage>(); }
    void PressBack() {
        world().input().QueueKey(engine::Key::Escape, true);
        Frames(1);
        world().input().QueueKey(engine::Key::Escape, false);
        Frames(1);
    }
    // The welcome or age popup that may greet a first start is closed by its button.
    void CloseStartPopups() {
        for (engine::GameObject* popup : {page()->mPopUpDOB, page()->mWelcomeBackPopUp})
            if (Shown(popup)) ASSERT_TRUE(RunUi::Press(popup->GetComponent<PlainPage>()->primaryButton));
        Frames(1);
        ASSERT_TRUE(Stack().empty());
    }
    void StartRun() {
        ASSERT_TRUE(RunUi::Press(page()->buttonPlay));
        for (int i = 0; i < 60 * 10 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        Frames(10);
    }

    std::string dir;
    std::unique_ptr<GameApp> game;
};

} // namespace

TEST_F(Game, BackOnTheMenuAsksToQuitOnlyOnceTheStackIsEmpty) {
    EXPECT_TRUE(Stack().empty());
    PressBack();
    EXPECT_TRUE(ExitQuestionOpen());
    // A second press answers the question with "no" and leaves the game running.
    PressBack();
    EXPECT_FALSE(ExitQuestionOpen());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(Game, BackWithAPopupOpenClosesThePopupOnly) {
    ASSERT_NE(page()->mWelcomeBackPopUp, nullptr);
    page()->mWelcomeBackPopUp->GetComponent<PlainPage>()->CallStart();
    ASSERT_EQ(Stack().size(), 1u);
    PressBack();
    EXPECT_FALSE(Shown(page()->mWelcomeBackPopUp));
    EXPECT_FALSE(ExitQuestionOpen());
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(Game, BackDuringARunPausesAndBackOnThePausePageResumes) {
    StartRun();
    PressBack();
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(page()->mMissionsPauseBox));
    EXPECT_FALSE(ExitQuestionOpen());

    PressBack();
    EXPECT_FALSE(Shown(page()->mMissionsPauseBox));
    EXPECT_FALSE(ExitQuestionOpen());
    // A press during the 3-2-1 countdown neither pauses again nor asks to quit.
    PressBack();
    EXPECT_FALSE(Shown(page()->mMissionsPauseBox));
    EXPECT_FALSE(ExitQuestionOpen());
    Frames(60 * 3 + 5);
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    // Play goes on and the back key pauses again.
    PressBack();
    EXPECT_TRUE(Shown(page()->mMissionsPauseBox));
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
}

TEST_F(Game, PauseButtonAndBackKeyShareOneEntry) {
    StartRun();
    ASSERT_TRUE(RunUi::Press(page()->buttonPause));
    Frames(1);
    ASSERT_TRUE(Shown(page()->mMissionsPauseBox));
    ASSERT_TRUE(RunUi::Press(PausePage()->primaryButton));
    Frames(60 * 3 + 5);
    ASSERT_FLOAT_EQ(world().time().timeScale, 1.0f);
    // After pausing by button and resuming there is one pause entry, not one per pause.
    EXPECT_EQ(Stack().size(), 1u);
    PressBack();
    EXPECT_TRUE(Shown(page()->mMissionsPauseBox));
    EXPECT_EQ(Stack().size(), 1u);
}

TEST_F(Game, HomeFromThePausePageLeavesTheMenuWithAnEmptyStack) {
    StartRun();
    PressBack();
    ASSERT_TRUE(Shown(page()->mMissionsPauseBox));
    ASSERT_TRUE(RunUi::Press(PausePage()->secondaryButton));
    Frames(2);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
    EXPECT_TRUE(Stack().empty());
    PressBack();
    EXPECT_TRUE(ExitQuestionOpen());
}

TEST_F(Game, AppGoingToTheBackgroundPausesARun) {
    StartRun();
    engine::Application::NotifyPause(true);
    Frames(1);
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(page()->mMissionsPauseBox));
    // Coming back leaves the game paused until the player resumes.
    engine::Application::NotifyPause(false);
    Frames(60);
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(page()->mMissionsPauseBox));
}

TEST_F(Game, AppGoingToTheBackgroundDuringTheResumeCountdownReturnsToThePausePage) {
    StartRun();
    PressBack();
    ASSERT_TRUE(RunUi::Press(PausePage()->primaryButton));
    Frames(30);
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    Frames(60 * 4);
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(page()->mMissionsPauseBox));
    EXPECT_EQ(Stack().size(), 1u);
}

TEST_F(Game, AppGoingToTheBackgroundOnTheMenuChangesNothing) {
    engine::Application::NotifyPause(true);
    Frames(1);
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
    EXPECT_FALSE(Shown(page()->mMissionsPauseBox));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(Game, BackLeadsFromTheHighScorePageThroughTheResultsToTheMenu) {
    StartRun();
    Modules::totalScore = 0;
    Modules::scorePlayer = 500;
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    Frames(1);
    ASSERT_TRUE(Shown(page()->containHighScore));

    PressBack();
    EXPECT_FALSE(Shown(page()->containHighScore));
    EXPECT_TRUE(Shown(page()->containAchievement));
    EXPECT_FALSE(ExitQuestionOpen());

    PressBack();
    EXPECT_FALSE(Shown(page()->containAchievement));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FALSE(ExitQuestionOpen());
    EXPECT_TRUE(Stack().empty());
}
