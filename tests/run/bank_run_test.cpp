// Banking a run. Every way a run ends (game over, the pause page's home button, closing the
// game mid-run, closing it in the two seconds between a fatal crash and its game over) keeps
// the run's coins, the keys picked up, the best score and the track's resume point across a
// restart, and a run is banked once however many of those exits it meets.
#include "game_fixture.h"

#include <cmath>

#include "platform/core/World.h"
#include "run/BarrierInformation.h"
#include "run/HeroController.h"

using game_test::Game;

namespace {

class Banking : public Game {
protected:
    // A run in play on a save with 20 coins, 4 keys and a best of 1, so any run is a new best.
    // The run then picks up 7 coins and 3 keys (a key goes straight into the total, as the
    // pickup does).
    void StartRunWithPickups() {
        Modules::totalCoin = 20;
        Modules::SaveCoin();
        Modules::totalKey = 4;
        Modules::SaveKey();
        Modules::totalScore = 1;
        Modules::SaveScore();
        StartRun();
        Frames(60);
        Modules::coinPlayer += 7;
        Modules::totalKey += 3;
    }
    void Crash() {
        ASSERT_NE(Modules::mCurrentHeroController, nullptr);
        Modules::mCurrentHeroController->ColliderWithBarrier(TypeFalling::front);
        ASSERT_EQ(Modules::statusGame, StatusGame::over);
        Frames(30);  // the world's slide-back after a crash has settled
    }
    void Pause() {
        PressBack();
        ASSERT_TRUE(Shown(Modules::mMissionsPauseBox));
    }
    void GoHome() {
        ASSERT_TRUE(GameUi::Press(PausePage()->secondaryButton));
        Frames(2);
        ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    }
};

} // namespace

TEST_F(Banking, EveryWayARunEndsKeepsItsCoinsKeysBestScoreAndResumePoint) {
    enum class End { GameOver, HomeFromPause, QuitMidRun, QuitBetweenCrashAndGameOver, QuitOnTheResults };
    struct Case {
        const char* name;
        End end;
    } cases[] = {
        {"game over", End::GameOver},
        {"home from the pause page", End::HomeFromPause},
        {"quit mid-run", End::QuitMidRun},
        {"quit between the crash and its game over", End::QuitBetweenCrashAndGameOver},
        {"quit on the results page, after game over", End::QuitOnTheResults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRunWithPickups();
        if (c.end == End::GameOver || c.end == End::QuitBetweenCrashAndGameOver || c.end == End::QuitOnTheResults) Crash();
        if (c.end == End::HomeFromPause) Pause();
        if (HasFatalFailure()) return;
        // The resume point is whatever the track reports when the run is banked: start from a
        // value no banking leaves, so an exit that does not bank is seen.
        Modules::indexRunTerrain = -7;
        int coins = Modules::totalCoin + Modules::coinPlayer;
        int keys = Modules::totalKey;
        int best = static_cast<int>(std::lround(Modules::scorePlayer));
        ASSERT_GT(best, 1);

        switch (c.end) {
        case End::GameOver:
        case End::QuitOnTheResults:
            Frames(60 * 2);
            // The revive offer opened; "No thanks" leads to the game over.
            ASSERT_TRUE(Shown(Modules::mesSaveMeBox));
            PressBack();
            ASSERT_TRUE(Shown(Modules::containHighScore));
            break;
        case End::HomeFromPause: GoHome(); break;
        case End::QuitMidRun: break;
        case End::QuitBetweenCrashAndGameOver: ASSERT_FALSE(Shown(Modules::containHighScore)); break;
        }
        if (HasFatalFailure()) return;
        // The window closes: the game saves what must survive while its world still stands.
        game->Shutdown();
        int resumeIndex = Modules::indexRunTerrain;
        float resumePoint = Modules::pointRunTerrain;
        EXPECT_GE(resumeIndex, 0);

        Reopen();
        if (HasFatalFailure()) return;
        EXPECT_EQ(Modules::totalCoin, coins);
        EXPECT_EQ(Modules::totalKey, keys);
        EXPECT_FLOAT_EQ(Modules::totalScore, static_cast<float>(best));
        EXPECT_EQ(Modules::indexRunTerrain, resumeIndex);
        EXPECT_NEAR(Modules::pointRunTerrain, resumePoint, 0.01f);
    }
}

TEST_F(Banking, ARunBanksOnceAndTheReturnToTheMenuArmsTheNextRun) {
    StartRunWithPickups();
    int coins = Modules::totalCoin + Modules::coinPlayer;
    EXPECT_TRUE(Modules::BankRun());
    EXPECT_FALSE(Modules::BankRun());
    EXPECT_EQ(Modules::totalCoin, coins);
    // The game over that follows a banked run opens no page and adds nothing.
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, coins);
    EXPECT_FALSE(Shown(Modules::containHighScore));
    EXPECT_FALSE(Shown(Modules::containAchievement));

    Modules::ReturnToMenu();
    EXPECT_FALSE(Modules::BankRun());  // nothing to bank on the menu
    StartRun();
    Modules::coinPlayer = 5;
    EXPECT_TRUE(Modules::BankRun());
    EXPECT_EQ(Modules::totalCoin, coins + 5);
}
