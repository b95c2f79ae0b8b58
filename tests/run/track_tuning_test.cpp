// The track takes its tuning in one call, and a scene change returns to the tuned chain length.
#include "track_fixture.h"

using track_test::Plain;
using track_test::TrackWorld;

TEST(TrackTuning, TunedChainLengthHoldsThroughTheBonusSceneAndBack) {
    SegmentLibrary lib;
    for (const char* letter : {"C", "K"})
        for (int i = 0; i < 5; ++i) lib.AddDesign(Plain(std::string(letter) + "0" + std::to_string(i), 40.0f));
    lib.AddScene({"BeachExhibition", false, {"C00", "C01", "C02", "C03", "C04"}});
    lib.AddScene({"BonusRoad", true, {"K00", "K01", "K02", "K03", "K04"}});
    TrackWorld t(&lib);
    RunTuning tuned = t.tuning;
    tuned.maxShowTerrainFront = 3;
    tuned.maxShowTerrainBack = 2;
    // The tuning goes in before the pool is built and the terrain laid, so the first chain already
    // has three segments instead of the built-in four.
    t.track->ApplyTuning(tuned);
    t.BuildPool();
    t.track->ResetTerrain();
    EXPECT_EQ(t.track->listShowTerrain.size(), 3u);

    Modules::statusGame = StatusGame::play;
    Modules::useBonus = true;
    t.track->SetBonusScene();
    EXPECT_EQ(t.track->listShowTerrain.size(), 3u) << "the reversed scene lays one more than the tuned back length";
    Modules::useBonus = false;
    // With useBonus cleared, -1 leads from the bonus scene back to scene 0, whose chain has to be
    // laid from the tuned front length again.
    t.track->SetNewScene(-1);
    EXPECT_EQ(t.track->indexScenesNow, 0);
    EXPECT_EQ(t.track->listShowTerrain.size(), 3u) << "back to the tuned length, not the built-in one";

}

TEST(TrackTuning, SpeedRampStepsByTheTunedAmount) {
    TrackWorld t;
    RunTuning tuned = t.tuning;
    tuned.stepSpeedMove = 0.05f;
    tuned.timeChangeSpeed = 2;
    t.track->ApplyTuning(tuned);
    t.BuildPool();
    t.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.0f;
    // The speed steps every 2 seconds, so 2.1 seconds contain one step: 1.00 + 0.05 = 1.05. The
    // extra tenth keeps frame rounding away from the boundary.
    t.Seconds(2.1f);
    EXPECT_NEAR(Modules::speedGame, 1.05f, 1e-4f);
    // At 4.1 seconds in all the second step has passed and the third, at 6, has not.
    t.Seconds(2.0f);
    EXPECT_NEAR(Modules::speedGame, 1.10f, 1e-4f);
}
