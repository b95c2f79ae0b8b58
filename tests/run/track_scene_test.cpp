// Scene changes and the reversed bonus scene.
#include "track_fixture.h"

using track_test::Plain;
using track_test::TrackWorld;

namespace {

SegmentLibrary Library() {
    SegmentLibrary lib;
    for (const char* letter : {"C", "D", "K"})
        for (int i = 0; i < 5; ++i) lib.AddDesign(Plain(std::string(letter) + "0" + std::to_string(i), 40.0f + 10 * i));
    lib.AddScene({"BeachExhibition", false, {"C00", "C01", "C02", "C03", "C04"}});
    lib.AddScene({"City", false, {"D00", "D01", "D02", "D03", "D04"}});
    lib.AddScene({"BonusRoad", true, {"K00", "K01", "K02", "K03", "K04"}});
    return lib;
}

} // namespace

TEST(SceneChange, NewSceneIsAnotherNormalSceneFromItsFirstCode) {
    SegmentLibrary lib = Library();
    TrackWorld t(&lib);
    t.BuildPool();
    t.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    t.Seconds(2);
    t.track->SetNewScene(-1);
    EXPECT_EQ(t.track->indexScenesNow, 1);
    ASSERT_EQ(t.track->listShowTerrain.size(), 4u);
    EXPECT_EQ(t.Code(0), "D00");
    EXPECT_EQ(t.Code(3), "D03");
    // Every segment of the old scene left the track.
    for (TerrainInformation* seg : t.pool->listUseTerrain[0].listTerrain) EXPECT_FALSE(seg->gameObject()->activeSelf());
    // The new scene plays its own theme's track.
    EXPECT_EQ(Modules::mAudioCurrentTheme, Modules::audioPlayBgCity);
}

TEST(SceneChange, BonusSceneRunsBackwardsThenTurnsAroundAndRestoresTheSpeed) {
    SegmentLibrary lib = Library();
    TrackWorld t(&lib);
    t.BuildPool();
    t.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.1f;
    Modules::useBonus = true;
    t.track->SetBonusScene();
    EXPECT_EQ(t.track->indexScenesNow, 2);
    EXPECT_EQ(t.track->runFront, -1);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.0f);
    // One more segment than usual, laid from the last code towards lower z.
    ASSERT_EQ(t.track->listShowTerrain.size(), 5u);
    EXPECT_EQ(t.Code(0), "K04");
    EXPECT_EQ(t.Code(4), "K00");
    for (int i = 0; i + 1 < 5; ++i) EXPECT_NEAR(t.Z(i) - t.Z(i + 1), (t.L(i) + t.L(i + 1)) / 2, 1e-3f);
    t.Seconds(1.4f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.0f);  // still for timeShowChest
    t.Seconds(0.2f);
    EXPECT_GT(Modules::speedGame, 0.0f);
    for (int i = 0; i < 60 * 20 && !Modules::startBonusRoad; ++i) t.Frames(1);
    EXPECT_TRUE(Modules::startBonusRoad);
    EXPECT_EQ(t.track->runFront, 1);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.1f);
    // Back from the bonus road, the scene before it returns.
    Modules::useBonus = false;
    t.track->SetNewScene(-1);
    EXPECT_EQ(t.track->indexScenesNow, 0);
}
