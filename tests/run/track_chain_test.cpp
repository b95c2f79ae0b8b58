// The chain of live segments: laying order, alternatives, recycling and the guide's loop.
#include "track_fixture.h"

#include <cmath>

#include "platform/core/Random.h"

using track_test::Plain;
using track_test::TrackWorld;

namespace {

// A scene of six plain segments of different lengths; A01 may be replaced by A05.
SegmentLibrary Library(int percentRan) {
    SegmentLibrary lib;
    // The lengths all differ, so spacing worked out from the wrong neighbour shows up: A00 and A01
    // must lie (40 + 55) / 2 = 47.5 apart, A01 and A02 62.5.
    const float lengths[] = {40, 55, 70, 45, 60, 50};
    for (int i = 0; i < 6; ++i) {
        SegmentDesign d = Plain("A0" + std::to_string(i), lengths[i]);
        if (i == 1) {
            d.alternatives = {"A05"};
            d.percentRan = percentRan;
        }
        lib.AddDesign(d);
    }
    lib.AddScene({"Main", false, {"A00", "A01", "A02", "A03", "A04", "A05"}});
    return lib;
}

// Collects codes in laying order: first the live chain, then the last live code whenever
// segmentsLaid has changed. It steps one frame at a time because two segments laid between looks
// would be recorded as one. ResetTerrain must have run before, and the loop ends only if the track
// goes on laying. It leaves the game in the play state.
std::vector<std::string> Laid(TrackWorld& t, int count) {
    std::vector<std::string> codes;
    for (size_t i = 0; i < t.track->listShowTerrain.size(); ++i) codes.push_back(t.Code(static_cast<int>(i)));
    Modules::statusGame = StatusGame::play;
    while (static_cast<int>(codes.size()) < count) {
        size_t before = t.track->segmentsLaid;
        t.Frames(1);
        if (t.track->segmentsLaid != before) codes.push_back(t.Code(static_cast<int>(t.track->listShowTerrain.size()) - 1));
    }
    return codes;
}

void ExpectContiguous(TrackWorld& t) {
    // A segment's z is its centre, so touching neighbours lie half the sum of their lengths apart.
    // Writing i + 1 < size, rather than i < size - 1, keeps an empty chain from wrapping the
    // unsigned size.
    for (size_t i = 0; i + 1 < t.track->listShowTerrain.size(); ++i) {
        int a = static_cast<int>(i);
        EXPECT_NEAR(t.Z(a + 1) - t.Z(a), (t.L(a) + t.L(a + 1)) / 2, 1e-3f) << "between " << t.Code(a) << " and " << t.Code(a + 1);
    }
}

} // namespace

TEST(TrackChain, LaysTheSceneInOrderAndWrapsToItsStart) {
    SegmentLibrary lib = Library(0);
    TrackWorld t(&lib);
    t.BuildPool();
    t.track->ResetTerrain();
    ASSERT_EQ(t.track->listShowTerrain.size(), 4u);
    EXPECT_FLOAT_EQ(t.Z(0), 0.0f);
    ExpectContiguous(t);
    // The reset supplies the first four codes and play lays the other ten, enough to go past A05
    // twice.
    std::vector<std::string> codes = Laid(t, 14);
    std::vector<std::string> expected = {"A00", "A01", "A02", "A03", "A04", "A05", "A00", "A01", "A02", "A03", "A04", "A05", "A00", "A01"};
    EXPECT_EQ(codes, expected);
}

TEST(TrackChain, RecyclingKeepsTheChainTouchingAndFourLong) {
    TrackWorld t;
    t.BuildPool();
    t.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.5f;
    // Forty seconds at 60 frames a second, over the shipped content because no library was passed.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        t.Frames(1);
        ASSERT_EQ(t.track->listShowTerrain.size(), 4u);
        // The first segment is never kept once it lies wholly 15 units behind.
        ASSERT_GT(t.Z(0) + t.L(0) / 2, -15.0f - 1.0f);
        // Checked twice a second of game time; the length and the tail are checked on all frames.
        if (frame % 30 == 0) ExpectContiguous(t);
    }
    EXPECT_GT(t.track->segmentsLaid, 20);
}

TEST(TrackChain, AlternativeChanceDecidesTheReplacement) {
    struct Case {
        int percent;
        bool expectAlternative;
    } cases[] = {{0, false}, {100, true}};
    for (const Case& c : cases) {
        SegmentLibrary lib = Library(c.percent);
        TrackWorld t(&lib);
        t.BuildPool();
        // The seed goes in before the reset, because the reset itself lays position 1 and so
        // already decides on the alternative.
        engine::Random::Seed(11);
        t.track->ResetTerrain();
        // Position 1 is laid from A01's entry; A05 is free (its own position lies ahead).
        EXPECT_EQ(t.Code(1), c.expectAlternative ? "A05" : "A01") << c.percent;
        ExpectContiguous(t);
    }
}

TEST(TrackChain, SameSeedLaysTheSameChain) {
    // Builds a new library and world per run, so no state is carried over but what the seed
    // resets. The library is declared first because the world keeps a pointer to it and must be
    // destroyed before it.
    auto run = [](uint32_t seed) {
        SegmentLibrary lib = Library(50);
        TrackWorld t(&lib);
        t.BuildPool();
        engine::Random::Seed(seed);
        t.track->ResetTerrain();
        return Laid(t, 30);
    };
    std::vector<std::string> a = run(3), b = run(3);
    EXPECT_EQ(a, b);
    EXPECT_NE(std::find(a.begin(), a.end(), "A05"), a.end());
}

TEST(TrackChain, GuideLoopsOverTheFirstSegments) {
    SegmentLibrary lib = Library(0);
    TrackWorld t(&lib);
    t.BuildPool();
    // Set after the world is built, since its constructor puts the registry back to "NO", and
    // before the reset lays the chain.
    Modules::gameGuide = "YES";
    t.track->ResetTerrain();
    std::vector<std::string> codes = Laid(t, 10);
    std::vector<std::string> expected = {"A00", "A01", "A02", "A03", "A00", "A01", "A02", "A03", "A00", "A01"};
    EXPECT_EQ(codes, expected);
    // And the guide earns no score while the world moves.
    EXPECT_EQ(Modules::scorePlayer, 0.0f);
}

TEST(TrackChain, BonusPowerUpStopsLayingAtTheEndOfTheList) {
    SegmentLibrary lib = Library(0);
    TrackWorld t(&lib);
    t.BuildPool();
    // Starting at position 3 of six leaves just A03, A04 and A05 to lay, which is why the chain
    // must end up shorter than the usual four. Both fields are set after the constructor, which
    // clears them.
    Modules::indexRunTerrain = 3;
    Modules::useBonus = true;
    t.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1.5f;
    t.Seconds(6);
    // A03..A05 were laid after the first; nothing follows the last code while the bonus runs.
    for (TerrainInformation* s : t.track->listShowTerrain) EXPECT_NE(s->codeTerrain, "A00");
    EXPECT_LT(t.track->listShowTerrain.size(), 4u);
}

TEST(TrackChain, LiveSegmentsAreSolidWhereTheyAreAndHiddenOnesLeaveThePhysicsWorld) {
    TrackWorld t;
    t.BuildPool();
    t.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    t.Seconds(3);
    // The mask limits the ray to the terrain layer, so a collider on another layer cannot stand in
    // for the floor. The ray drops from y 10 for 50 units, well past y 0.
    int terrain = engine::LayerMask::GetMask({"RNK-Terrain"});
    // The floor is under the runner and under the far end of the chain, wherever it has moved.
    for (float z : {0.0f, t.Z(3)}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(engine::vec3(6.0f, 10, z), engine::vec3(0, -1, 0), hit, 50, terrain)) << z;
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    }
    // Walks the whole pool, hidden segments included; the `true` asks for components on inactive
    // objects, without which nothing hidden would be counted. `live` adds 1 for a collider in the
    // physics world and 0 otherwise, so a live segment may have some that are out of it.
    int live = 0, hidden = 0;
    for (auto& scene : t.pool->listUseTerrain)
        for (TerrainInformation* seg : scene.listTerrain)
            for (engine::Collider* c : seg->gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
                if (seg->gameObject()->activeSelf()) live += c->IsInPhysicsWorld();
                else {
                    ++hidden;
                    EXPECT_FALSE(c->IsInPhysicsWorld()) << seg->codeTerrain;
                }
            }
    EXPECT_GT(live, 0);
    // Guards against an empty check: the pool holds far more segments than the four on the track,
    // so most colliders must have been tested as hidden.
    EXPECT_GT(hidden, live);
}
