// The resume point: where a run ended is saved, and the next rebuild starts there.
#include "track_fixture.h"

#include <cmath>

#include "platform/core/Log.h"
#include "state/SaveLoadData.h"

using track_test::Plain;
using track_test::TrackWorld;

namespace {

// Six segments; `noMenu` lists the positions that cannot host the menu, `restart` those marked
// to restart the chain on resume. Position 1 may be replaced by the code `alt`.
SegmentLibrary Library(std::vector<int> noMenu = {}, const std::string& letter = "A", std::vector<int> restart = {}) {
    SegmentLibrary lib;
    const float lengths[] = {40, 55, 70, 45, 60, 50};
    for (int i = 0; i < 6; ++i) {
        bool menu = std::find(noMenu.begin(), noMenu.end(), i) == noMenu.end();
        SegmentDesign d = Plain(letter + "0" + std::to_string(i), lengths[i], menu);
        d.restartOnResume = std::find(restart.begin(), restart.end(), i) != restart.end();
        if (i == 1) d.alternatives = {letter + "05"};
        lib.AddDesign(d);
    }
    std::vector<std::string> codes;
    for (int i = 0; i < 6; ++i) codes.push_back(letter + "0" + std::to_string(i));
    lib.AddScene({"Main", false, codes});
    lib.AddScene({"Other", false, codes});
    return lib;
}

std::string Chain(TrackWorld& t) {
    std::string s;
    for (size_t i = 0; i < t.track->listShowTerrain.size(); ++i) s += (i ? ";" : "") + t.Code(static_cast<int>(i));
    return s;
}

} // namespace

TEST(ResumePoint, SavedAtTheEndOfARunAndRestoredByTheNextRebuild) {
    SegmentLibrary lib = Library();
    TrackWorld t(&lib);
    t.BuildPool();
    t.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    t.Seconds(7.5f);
    std::string chain = Chain(t);
    float firstZ = t.Z(0);
    int firstIndex = (t.track->runCodeTerrain - 4 + 6) % 6;
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, firstIndex);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, firstZ);
    EXPECT_EQ(Modules::listCodeTerrain, chain);
    // Saved with their integrity twins, so the next launch reads them back.
    EXPECT_EQ(SaveLoadData::LoadData("SaveCodeRunTerrain", true), chain);
    EXPECT_EQ(SaveLoadData::LoadData("SaveIndexRunTerrain", true), std::to_string(firstIndex));

    Modules::statusGame = StatusGame::menu;
    t.track->ResetTerrain();
    EXPECT_EQ(Chain(t), chain);
    EXPECT_NEAR(t.Z(0), firstZ, 1e-3f);
}

TEST(ResumePoint, ReproducesASavedAlternative) {
    SegmentLibrary lib = Library();
    TrackWorld t(&lib);
    t.BuildPool();
    Modules::listCodeTerrain = "A00;A05;A02;A03";
    t.track->ResetTerrain();
    EXPECT_EQ(Chain(t), "A00;A05;A02;A03");
    EXPECT_TRUE(t.track->listCodeTerrain.empty());
}

TEST(ResumePoint, PositionsThatCannotHostTheMenuMoveBack) {
    struct Case {
        const char* name;
        std::vector<int> noMenu;
        int startAt;            // first live position of the chain when the run ends
        bool saved;             // a usable point exists
        int expectIndex;        // where the next rebuild starts
        bool keepsChain;        // the codes of the live segments are kept
    } cases[] = {
        {"first and second host it", {}, 2, true, 2, true},
        {"first hosts it, second not", {3}, 2, true, 2, true},
        {"first cannot host it", {2}, 2, true, 1, false},
        {"none before it can", {0, 1, 2}, 2, false, 0, false},
    };
    for (const Case& c : cases) {
        SegmentLibrary lib = Library(c.noMenu);
        TrackWorld t(&lib);
        t.BuildPool();
        Modules::indexRunTerrain = c.startAt;
        t.track->ResetTerrain();
        Modules::indexRunTerrain = 0;  // a stale value that must be kept when nothing is saved
        Modules::UpdateIndexRunTerrain();
        EXPECT_EQ(Modules::indexRunTerrain, c.expectIndex) << c.name;
        if (c.saved && !c.keepsChain) {
            EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0.0f) << c.name;
            EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 0.0f) << c.name;
            EXPECT_TRUE(Modules::listCodeTerrain.empty()) << c.name;
        }
        if (c.keepsChain) EXPECT_EQ(Modules::listCodeTerrain, Chain(t)) << c.name;
    }
}

TEST(ResumePoint, OnlyASegmentMarkedToRestartRebuildsTheChainAtZero) {
    // The theme letters say nothing about resuming: a WaterOnRoad ("H") chain resumes where the
    // run ended like any other; a design marked `restart` rebuilds at z 0 at once, whatever
    // its letter.
    struct Case {
        const char* name;
        std::string letter;
        std::vector<int> restart;
        bool rebuilt;
    } cases[] = {
        {"City codes", "D", {}, false},
        {"WaterOnRoad codes", "H", {}, false},
        {"a marked WaterOnRoad segment", "H", {0, 1, 2, 3, 4, 5}, true},
        {"a marked City segment", "D", {0, 1, 2, 3, 4, 5}, true},
        {"a marked segment already passed", "D", {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentLibrary lib = Library({}, c.letter, c.restart);
        TrackWorld t(&lib);
        t.BuildPool();
        t.track->ResetTerrain();
        Modules::statusGame = StatusGame::play;
        t.Seconds(3);
        float firstZ = t.Z(0);
        ASSERT_NE(firstZ, 0.0f);
        std::string chain = Chain(t);
        Modules::UpdateIndexRunTerrain();
        EXPECT_EQ(Modules::listCodeTerrain, chain);
        if (c.rebuilt) {
            EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0.0f);
            EXPECT_FLOAT_EQ(t.Z(0), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(Modules::pointRunTerrain, firstZ);
            EXPECT_FLOAT_EQ(t.Z(0), firstZ);  // play goes on untouched
            Modules::statusGame = StatusGame::menu;
            t.track->ResetTerrain();
            EXPECT_EQ(Chain(t), chain);
            EXPECT_NEAR(t.Z(0), firstZ, 1e-3f);
        }
    }
}

TEST(ResumePoint, AWaterOnRoadPointSavedByEarlierVersionsStillRestores) {
    // Earlier versions saved every WaterOnRoad point at z 0 with the live codes: it restores as
    // saved, at the start of its first segment.
    SegmentLibrary lib = Library({}, "H");
    TrackWorld t(&lib);
    t.BuildPool();
    Modules::indexTypeTerrain = 0;
    Modules::indexRunTerrain = 2;
    Modules::pointRunTerrain = 0;
    Modules::listCodeTerrain = "H02;H03;H04;H05";
    t.track->ResetTerrain();
    EXPECT_EQ(Chain(t), "H02;H03;H04;H05");
    EXPECT_FLOAT_EQ(t.Z(0), 0.0f);
}

TEST(ResumePoint, BrokenSavedPointFallsBackToTheSceneStart) {
    struct Case {
        int scene, index;
        float z;
    } cases[] = {{9, 2, 10}, {0, 44, 10}, {0, -3, 10}, {0, 2, 1e7f}};
    for (const Case& c : cases) {
        SegmentLibrary lib = Library();
        TrackWorld t(&lib);
        t.BuildPool();
        Modules::indexTypeTerrain = c.scene;
        Modules::indexRunTerrain = c.index;
        Modules::pointRunTerrain = c.z;
        engine::Log::SetCapture(true);
        t.track->ResetTerrain();
        std::string log = engine::Log::TakeCaptured();
        engine::Log::SetCapture(false);
        EXPECT_FALSE(log.empty()) << c.scene << "/" << c.index;
        ASSERT_EQ(t.track->listShowTerrain.size(), 4u);
        EXPECT_LE(std::abs(t.Z(0)), 20.0f);
    }
}
