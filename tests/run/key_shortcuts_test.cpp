#include "game_fixture.h"

namespace game_test {

namespace {
void Tap(engine::World& w, engine::Key k) {
    w.input().QueueKey(k, true);
    w.Frame(kFrame);
    w.input().QueueKey(k, false);
    w.Frame(kFrame);
}
} // namespace

using KeyShortcuts = Game;

TEST_F(KeyShortcuts, UpOrEnterOnTheBareMenuStartsARun) {
    for (engine::Key k : {engine::Key::Up, engine::Key::Enter}) {
        ASSERT_EQ(Modules::statusGame, StatusGame::menu);
        Tap(world(), k);
        for (int i = 0; i < 60 * 10 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        // Back to the menu for the next key: pause, then home.
        PressBack();
        Modules::HomeFromPause();
        for (int i = 0; i < 60 * 5 && !MenuReady(); ++i) Frames(1);
        CloseStartPopups();
    }
}

TEST_F(KeyShortcuts, AnOpenPopupKeepsTheMenuKeysFromStartingARun) {
    PressBack();  // the exit question opens over the menu
    ASSERT_TRUE(ExitQuestionOpen());
    Tap(world(), engine::Key::Up);
    Frames(30);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

} // namespace game_test

namespace game_test {

// Every on-screen button of a run has its key, and Enter leads on from the page that is open.
TEST_F(KeyShortcuts, RunButtonsAndPagesAnswerTheirKeys) {
    StartRun();
    Tap(world(), engine::Key::P);
    ASSERT_TRUE(Shown(Modules::mMissionsPauseBox)) << "P pauses";
    Tap(world(), engine::Key::Enter);
    EXPECT_FALSE(Shown(Modules::mMissionsPauseBox)) << "Enter resumes";
    EXPECT_TRUE(Shown(page()->countTimeResume));
    Frames(60 * 4);
    ASSERT_FLOAT_EQ(world().time().timeScale, 1.0f);
    // The head start key presses the head start button, which finishes the guide at its step.
    Modules::gameGuide = "YES";
    Modules::totalHeadStart = 1;
    PressBack();
    Modules::HomeFromPause();
    for (int i = 0; i < 60 * 5 && !MenuReady(); ++i) Frames(1);
    Modules::stepGuide = 0;
    StartRun();
    for (int step = 0; step < 5; ++step) page()->GuideStepDone(step);
    ASSERT_EQ(Modules::stepGuide, 5);
    Tap(world(), engine::Key::H);
    EXPECT_EQ(Modules::gameGuide, "NO");
}

} // namespace game_test
