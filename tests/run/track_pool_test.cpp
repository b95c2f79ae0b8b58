// Building the segment pool: one instance per scene position, one per fixed step, with the
// progress the loading bar shows.
#include "track_fixture.h"

#include "platform/core/Log.h"

using track_test::Plain;
using track_test::TrackWorld;

namespace {

SegmentLibrary SmallLibrary() {
    SegmentLibrary lib;
    lib.AddDesign(Plain("A00", 40));
    lib.AddDesign(Plain("A01", 60));
    lib.AddDesign(Plain("B00", 50));
    lib.AddScene({"First", false, {"A00", "A01", "A00"}});
    lib.AddScene({"Second", false, {"B00", "A01"}});
    return lib;
}

} // namespace

TEST(SegmentPool, BuildsOneInstancePerFixedStepAndReportsProgress) {
    SegmentLibrary lib = SmallLibrary();
    TrackWorld t(&lib);
    t.pool->CallStart();
    ASSERT_EQ(t.pool->totalObject, 5);
    EXPECT_FLOAT_EQ(t.pool->GetPercent(), 0.0f);
    // A frame of one fixed step's length runs exactly one fixed step.
    for (int step = 1; step <= 5; ++step) {
        t.world.Frame(0.02f);
        EXPECT_EQ(t.pool->runTime, step);
        EXPECT_FLOAT_EQ(t.pool->GetPercent(), step / 5.0f);
    }
    t.world.Frame(0.02f);
    EXPECT_EQ(t.pool->runTime, 5);
    EXPECT_FALSE(t.pool->mesStart);
    ASSERT_EQ(t.pool->listUseTerrain.size(), 2u);
    ASSERT_EQ(t.pool->listUseTerrain[0].listTerrain.size(), 3u);
    ASSERT_EQ(t.pool->listUseTerrain[1].listTerrain.size(), 2u);
    // A code used twice gets two instances; the same design in two scenes is built twice.
    auto& first = t.pool->listUseTerrain[0].listTerrain;
    EXPECT_NE(first[0], first[2]);
    EXPECT_EQ(first[0]->codeTerrain, "A00");
    EXPECT_EQ(first[2]->codeTerrain, "A00");
    EXPECT_NE(first[1], t.pool->listUseTerrain[1].listTerrain[1]);
    for (auto& scene : t.pool->listUseTerrain)
        for (TerrainInformation* seg : scene.listTerrain) EXPECT_FALSE(seg->gameObject()->activeSelf());
}

TEST(SegmentPool, MissingDesignLeavesAnEmptyEntryAndEmptyScenesDoNotStall) {
    SegmentLibrary lib;
    lib.AddDesign(Plain("A00", 40));
    lib.AddScene({"Empty", false, {}});
    lib.AddScene({"Gap", false, {"A00", "Z99", "A00"}});
    TrackWorld t(&lib);
    engine::Log::SetCapture(true);
    t.BuildPool();
    std::string log = engine::Log::TakeCaptured();
    engine::Log::SetCapture(false);
    ASSERT_EQ(t.pool->listUseTerrain.size(), 2u);
    EXPECT_TRUE(t.pool->listUseTerrain[0].listTerrain.empty());
    ASSERT_EQ(t.pool->listUseTerrain[1].listTerrain.size(), 3u);
    EXPECT_EQ(t.pool->listUseTerrain[1].listTerrain[1], nullptr);
    EXPECT_NE(log.find("Z99"), std::string::npos);
    EXPECT_FLOAT_EQ(t.pool->GetPercent(), 1.0f);
}

TEST(SegmentPool, ShippedContentBuildsEveryScenePosition) {
    TrackWorld t;
    t.pool->CallStart();
    int expected = 0;
    for (const SceneList& s : t.lib->scenes()) expected += static_cast<int>(s.codes.size());
    ASSERT_EQ(t.pool->totalObject, expected);
    // The fixed steps of plain frames do the work, as on the loading screen.
    t.Seconds(expected * 0.02f + 0.5f);
    EXPECT_EQ(t.pool->runTime, expected);
    EXPECT_TRUE(t.pool->IsDone());
    for (size_t i = 0; i < t.lib->scenes().size(); ++i)
        for (size_t j = 0; j < t.lib->scenes()[i].codes.size(); ++j) {
            TerrainInformation* seg = t.pool->listUseTerrain[i].listTerrain[j];
            ASSERT_NE(seg, nullptr);
            EXPECT_EQ(seg->codeTerrain, t.lib->scenes()[i].codes[j]);
            EXPECT_FALSE(seg->listDisplays.empty()) << seg->codeTerrain;
        }
}
