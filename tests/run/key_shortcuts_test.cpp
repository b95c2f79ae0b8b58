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
