// What the player sees and touches during a run in the whole game: the HUD and the guide let
// swipes through, the guide shows only what its step needs, the resume countdown is on screen,
// and the menu's label follows the language.
#include "game_fixture.h"

#include "effects/GameUi.h"
#include "localisation/LanguageHandler.h"
#include "localisation/TextReader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using game_test::Game;

namespace {

class GuideGame : public Game {
protected:
    void SetUp() override {
        guide = true;
        Game::SetUp();
    }
};

engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::Transform* t = parent ? parent->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

} // namespace

TEST_F(GuideGame, SwipesThatStartOnTheGuideOrTheHudReachTheTouchArea) {
    StartRun();
    ASSERT_TRUE(Shown(Modules::panelGameGuide));
    engine::UiSystem& ui = engine::UiSystem::Of(world());
    int checked = 0;
    for (engine::Graphic* g : page()->containUIPlay->GetComponentsInChildren<engine::Graphic>()) {
        if (g->gameObject()->GetComponent<engine::Button>() || !g->gameObject()->activeInHierarchy()) continue;
        auto* rt = g->gameObject()->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        // The touch area takes what no raycast target catches; only a button may catch it first.
        engine::UiSystem::Hit hit = ui.Raycast(rt->WorldRect().center());
        bool reaches = !hit.object || hit.object->GetComponent<engine::Button>();
        EXPECT_TRUE(reaches) << g->gameObject()->name() << " takes the touch (" << (hit.object ? hit.object->name() : "") << ")";
        ++checked;
    }
    EXPECT_GT(checked, 3);
}

TEST_F(GuideGame, RunButtonIconShowsOnlyForTheStepThatAsksForIt) {
    StartRun();
    engine::GameObject* icon = Child(Modules::panelGameGuide, "IconItemBuy");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(Shown(icon));
    ASSERT_TRUE(Shown(Child(Modules::panelGameGuide, "ArrowGuide")));
    Modules::totalHeadStart = 1;
    for (int step = 0; step < 5; ++step) page()->GuideStepDone(step);
    EXPECT_TRUE(Shown(icon));
    EXPECT_FALSE(Shown(Child(Modules::panelGameGuide, "ArrowGuide")));
}

TEST_F(Game, ResumeCountdownShowsThreeTwoOneThenHides) {
    StartRun();
    PressBack();
    ASSERT_TRUE(GameUi::Press(PausePage()->primaryButton));
    Frames(1);
    ASSERT_TRUE(Shown(page()->countTimeResume));
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 4 && Shown(page()->countTimeResume); ++i) {
        std::string t = GameUi::Get(page()->textCountTime);
        if (seen.empty() || seen.back() != t) seen.push_back(t);
        Frames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Resume in\n3", "Resume in\n2", "Resume in\n1"}));
    EXPECT_FALSE(Shown(page()->countTimeResume));
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
}

TEST_F(Game, MenuPlayLabelFollowsTheLanguage) {
    engine::GameObject* label = Child(page()->containUIMenu, "PlayBack/PlayText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(GameUi::Get(label), "Tap to play");
    Localization::TextReader::LoadFromText("Key\tEnglish\tFrench\nTap to play\tTap to play\tTouchez pour jouer\n");
    LanguageHandler::SetLanguageIndex(1);
    EXPECT_EQ(GameUi::Get(label), "Touchez pour jouer");
    LanguageHandler::SetLanguageIndex(0);
    EXPECT_EQ(GameUi::Get(label), "Tap to play");
    Localization::TextReader::Unload();
}

TEST_F(GuideGame, HeadStartStepIsCompletedWithTheRunsButtonOnEveryRun) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // A head start in stock for each run: the press spends it.
        Modules::totalHeadStart = 1;
        Modules::gameGuide = "YES";
        Modules::stepGuide = 0;
        StartRun();
        engine::GameObject* head = Child(Modules::containButtonBuy, "headStart");
        ASSERT_TRUE(Shown(head));
        // Locked until the guide reaches its step.
        EXPECT_TRUE(Shown(Child(head, "IconLock")));
        for (int step = 0; step < 5; ++step) page()->GuideStepDone(step);
        EXPECT_FALSE(Shown(Child(head, "IconLock")));
        ASSERT_TRUE(GameUi::Press(head));
        EXPECT_EQ(Modules::gameGuide, "NO");
        EXPECT_EQ(Modules::totalHeadStart, 0);
        EXPECT_TRUE(Modules::useCable);
        // Back to the menu through the pause page, which clears the run's buttons.
        PressBack();
        ASSERT_TRUE(GameUi::Press(PausePage()->secondaryButton));
        Frames(2);
        ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    }
}

TEST_F(Game, PausePageTitleAndButtonsAreShownInTheCurrentLanguage) {
    Localization::TextReader::LoadFromText(
        "Key\tEnglish\tFrench\nPaused\tPaused\tEn pause\nResume\tResume\tReprendre\nHome\tHome\t\n");
    LanguageHandler::SetLanguageIndex(1);
    StartRun();
    PressBack();
    ASSERT_TRUE(Shown(Modules::mMissionsPauseBox));
    EXPECT_EQ(GameUi::Get(PausePage()->titleLabel), "En pause");
    EXPECT_EQ(GameUi::Get(PausePage()->primaryButton), "Reprendre");
    // A translation the table lacks shows the English key rather than a blank button.
    EXPECT_EQ(GameUi::Get(PausePage()->secondaryButton), "Home");
    LanguageHandler::SetLanguageIndex(0);
    Localization::TextReader::Unload();
}

// The HUD and the pause page round a score the same way, halves to even included.
TEST_F(Game, PausePageShowsTheScoreTheHudShows) {
    StartRun();
    Modules::speedGame = 0;  // the score stays where it is put
    for (float score : {0.4f, 2.5f, 3.5f, 41.49f, 41.5f, 99.99f, 12345.5f}) {
        SCOPED_TRACE(score);
        Modules::scorePlayer = score;
        Frames(1);
        long long hud = std::stoll(GameUi::Get(Modules::textScorePlay));
        PressBack();
        ASSERT_TRUE(Shown(Modules::mMissionsPauseBox));
        std::string body = GameUi::Get(PausePage()->bodyLabel);
        EXPECT_EQ(body, "Score " + std::to_string(hud));
        EXPECT_EQ(hud, GameUi::ShownScore(score));
        ASSERT_TRUE(GameUi::Press(PausePage()->primaryButton));
        Frames(60 * 4);
    }
}

// Every number has its name, and no best shows that the player never scored.
TEST_F(Game, TheScoreTargetIsNamedAndAFreshSaveShowsNoBest) {
    // A fresh save's stored best is the first launch's 100, not the player's (the registry
    // outlives a game in this process, so it is put back as a first launch finds it).
    Modules::totalScore = Modules::firstTotalScore;
    page()->ResetGame();
    EXPECT_FALSE(Shown(page()->textBestMenu));
    StartRun();
    Frames(70);
    ASSERT_TRUE(Shown(Modules::panelHighScoreNow));
    EXPECT_EQ(GameUi::Get(Child(Modules::panelHighScoreNow, "TextHighScore")), "High score");
    Modules::statusGame = StatusGame::over;
    Modules::scorePlayer = 40;
    Modules::HandleGameOver();
    auto* results = Modules::containAchievement->GetComponentInChildren<PlainPage>();
    ASSERT_TRUE(Shown(results->gameObject()));
    EXPECT_EQ(GameUi::Get(results->bodyLabel).find("High Score"), std::string::npos) << GameUi::Get(results->bodyLabel);
    // Once the player has beaten it, the best is theirs and shows.
    Modules::totalScore = 250.4f;
    ASSERT_TRUE(GameUi::Press(results->primaryButton));
    Frames(2);
    EXPECT_TRUE(Shown(page()->textBestMenu));
    EXPECT_EQ(GameUi::Get(page()->textBestMenu), "250");
}
