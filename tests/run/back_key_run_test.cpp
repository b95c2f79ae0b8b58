// The device back key and the app going to the background, in the whole game started headless:
// one press runs one action, whichever page is open.
#include "game_fixture.h"

using game_test::Game;

// With nothing on the stack, the back key falls through to the exit question.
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
    ASSERT_NE(Modules::mWelcomeBackPopUp, nullptr);
    Modules::mWelcomeBackPopUp->GetComponent<PlainPage>()->CallStart();
    // Opening the popup puts its own entry on the stack; that entry is what the back key runs,
    // instead of the exit question.
    ASSERT_EQ(Stack().size(), 1u);
    PressBack();
    EXPECT_FALSE(Shown(Modules::mWelcomeBackPopUp));
    EXPECT_FALSE(ExitQuestionOpen());
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(Game, BackDuringARunPausesAndBackOnThePausePageResumes) {
    StartRun();
    PressBack();
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(Modules::mMissionsPauseBox));
    EXPECT_FALSE(ExitQuestionOpen());

    PressBack();
    EXPECT_FALSE(Shown(Modules::mMissionsPauseBox));
    EXPECT_FALSE(ExitQuestionOpen());
    // A press during the 3-2-1 countdown neither pauses again nor asks to quit.
    PressBack();
    EXPECT_FALSE(Shown(Modules::mMissionsPauseBox));
    EXPECT_FALSE(ExitQuestionOpen());
    // Three seconds of countdown plus five spare frames.
    Frames(60 * 3 + 5);
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);

    // Play goes on and the back key pauses again.
    PressBack();
    EXPECT_TRUE(Shown(Modules::mMissionsPauseBox));
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
}

TEST_F(Game, PauseButtonAndBackKeyShareOneEntry) {
    StartRun();
    ASSERT_TRUE(GameUi::Press(page()->buttonPause));
    Frames(1);
    ASSERT_TRUE(Shown(Modules::mMissionsPauseBox));
    ASSERT_TRUE(GameUi::Press(PausePage()->primaryButton));
    Frames(60 * 3 + 5);
    // Time has to be running again here, otherwise the next press would act on a page that is
    // still resuming.
    ASSERT_FLOAT_EQ(world().time().timeScale, 1.0f);
    // After pausing by button and resuming there is one pause entry, not one per pause.
    EXPECT_EQ(Stack().size(), 1u);
    PressBack();
    EXPECT_TRUE(Shown(Modules::mMissionsPauseBox));
    // Still one while paused: pausing and resuming both work through the same entry and do not add
    // a second.
    EXPECT_EQ(Stack().size(), 1u);
}

TEST_F(Game, HomeFromThePausePageLeavesTheMenuWithAnEmptyStack) {
    StartRun();
    PressBack();
    ASSERT_TRUE(Shown(Modules::mMissionsPauseBox));
    ASSERT_TRUE(GameUi::Press(PausePage()->secondaryButton));
    Frames(2);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    // Leaving from a paused run must restore the time scale, or the menu would inherit the frozen
    // clock.
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
    EXPECT_TRUE(Stack().empty());
    // Confirms the empty stack by its effect: no leftover pause entry catches the press.
    PressBack();
    EXPECT_TRUE(ExitQuestionOpen());
}

TEST_F(Game, AppGoingToTheBackgroundPausesARun) {
    StartRun();
    engine::Application::NotifyPause(true);
    Frames(1);
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(Modules::mMissionsPauseBox));
    // Coming back leaves the game paused until the player resumes.
    engine::Application::NotifyPause(false);
    Frames(60);
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(Modules::mMissionsPauseBox));
}

TEST_F(Game, AppGoingToTheBackgroundDuringTheResumeCountdownReturnsToThePausePage) {
    StartRun();
    PressBack();
    ASSERT_TRUE(GameUi::Press(PausePage()->primaryButton));
    // Half a second into the countdown of three.
    Frames(30);
    // Both notices arrive with no frame between them, so the pause has to take effect from the
    // call itself and not from a state looked at on the next frame.
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    // Four seconds is longer than the countdown. One that had kept running would have set the time
    // scale back to 1 by now.
    Frames(60 * 4);
    EXPECT_FLOAT_EQ(world().time().timeScale, 0.0f);
    EXPECT_TRUE(Shown(Modules::mMissionsPauseBox));
    EXPECT_EQ(Stack().size(), 1u);
}

TEST_F(Game, AppGoingToTheBackgroundOnTheMenuChangesNothing) {
    engine::Application::NotifyPause(true);
    Frames(1);
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
    EXPECT_FALSE(Shown(Modules::mMissionsPauseBox));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(Game, BackLeadsFromTheHighScorePageThroughTheResultsToTheMenu) {
    StartRun();
    // A previous best of 0 against a score of 500 makes this a new record, which brings up the
    // high score page before the results. The game over is called directly, so no crash has to be
    // played out.
    Modules::totalScore = 0;
    Modules::scorePlayer = 500;
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    Frames(1);
    ASSERT_TRUE(Shown(Modules::containHighScore));

    PressBack();
    EXPECT_FALSE(Shown(Modules::containHighScore));
    EXPECT_TRUE(Shown(Modules::containAchievement));
    EXPECT_FALSE(ExitQuestionOpen());

    PressBack();
    EXPECT_FALSE(Shown(Modules::containAchievement));
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FALSE(ExitQuestionOpen());
    EXPECT_TRUE(Stack().empty());
}

TEST_F(Game, BackWhileTheRunnerWalksIntoPlaceNeitherPausesNorAsksToQuit) {
    ASSERT_TRUE(GameUi::Press(page()->buttonPlay));
    // Stops as soon as the state is reached, with a limit of five seconds. The assertion after the
    // loop tells a timeout from success.
    for (int i = 0; i < 60 * 5 && Modules::statusGame != StatusGame::start; ++i) Frames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::start);
    PressBack();
    EXPECT_FALSE(ExitQuestionOpen());
    EXPECT_FALSE(Shown(Modules::mMissionsPauseBox));
    for (int i = 0; i < 60 * 10 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    // The ignored press must not leave the key blocked: once play begins it pauses as usual.
    PressBack();
    EXPECT_TRUE(Shown(Modules::mMissionsPauseBox));
}
