// The way into a run and what the session counts in it, in the whole game: a tap or key during
// the way in gives control at once with everything where the full way in would have put it;
// "Play again" starts from the same track state as the menu's play; a buffered lane change and
// the stumble that lets the chaser catch up are counted.
#include <cmath>
#include <functional>
#include <sstream>

#include "game_fixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Rendering.h"
#include "run/BarrierInformation.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/MainGamePages.h"
#include "run/RunStats.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"

using game_test::Game;
using game_test::kFrame;

namespace {

class RunStart : public Game {
protected:
    // A new game on a new, empty save folder, as the first one was made.
    void Fresh() {
        game->Shutdown();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        dir = engine::Paths::MakeTempDir("lanedash-start");
        Open();
    }
    void Tap() {
        engine::vec2 c = world().input().ScreenSize() * 0.5f;
        world().input().QueuePointer({0, engine::PointerPhase::Began, c});
        Frames(1);
        world().input().QueuePointer({0, engine::PointerPhase::Ended, c});
    }
    void Key(engine::Key k) {
        world().input().QueueKey(k, true);
        Frames(1);
        world().input().QueueKey(k, false);
    }

    // Where the run's moving parts are.
    struct Snapshot {
        engine::vec3 hero, chaser, camera, cameraAngles;
        float firstSegmentZ = 0;
        float score = 0;
    };
    Snapshot Take() {
        Snapshot s;
        s.hero = Modules::mainCharacter->transform()->position();
        s.chaser = page()->createEnemyLeft->transform()->position();
        engine::Transform* cam = engine::Camera::Main()->transform();
        s.camera = cam->position();
        s.cameraAngles = cam->eulerAngles();
        s.firstSegmentZ = TerrainController::Current()->listShowTerrain.front()->transform()->position().z;
        s.score = Modules::scorePlayer;
        return s;
    }
};

void ExpectNear(const engine::vec3& a, const engine::vec3& b, const char* what, float within = 1e-3f) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, within) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                                << b.y << ", " << b.z << ")";
}

// Euler angles in degrees, each compared the short way round (359.99 is a hair from 0).
void ExpectNearAngles(const engine::vec3& a, const engine::vec3& b, const char* what, float within) {
    engine::vec3 d;
    for (int i = 0; i < 3; ++i) d[i] = std::remainder(a[i] - b[i], 360.0f);
    EXPECT_NEAR(glm::length(d), 0.0f, within) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                              << b.y << ", " << b.z << ")";
}

// Every barrier of the live segments: whether it stands, and where.
std::string ObstaclesAhead() {
    std::ostringstream out;
    for (TerrainInformation* seg : TerrainController::Current()->listShowTerrain) {
        out << seg->codeTerrain << ":";
        for (BarrierInformation* b : seg->gameObject()->GetComponentsInChildren<BarrierInformation>(true)) {
            engine::GameObject* o = b->parentBarrier ? b->parentBarrier : b->gameObject();
            out << " " << o->name() << (o->activeInHierarchy() ? "+" : "-");
        }
        out << "\n";
    }
    return out.str();
}

} // namespace

// The moment control comes, and half a second into the run, a skipped way in and a full one
// leave the runner, the chaser, the camera and the track in the same places.
TEST_F(RunStart, ATapOrKeyDuringTheWayInGivesControlAtOnceAndTheRunStartsAsItWouldHave) {
    ASSERT_TRUE(GameUi::Press(page()->buttonPlay));
    int waited = 0;
    while (Modules::statusGame != StatusGame::play && waited < 60 * 5) {
        Frames(1);
        ++waited;
    }
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    // The design's steps, shortened: the menu's fade and the walk in take about a second.
    EXPECT_LE(waited * kFrame, 1.25f);
    Frames(30);
    const Snapshot full = Take();

    struct Case {
        const char* name;
        int framesBefore;  // after the press of play
        bool byKey;
    };
    const Case cases[] = {
        {"a tap while the menu fades", 3, false},
        {"a tap during the walk", 35, false},
        {"Space during the walk", 45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ASSERT_TRUE(GameUi::Press(page()->buttonPlay));
        Frames(c.framesBefore);
        ASSERT_NE(Modules::statusGame, StatusGame::play);
        if (c.byKey) Key(engine::Key::Space);
        else Tap();
        EXPECT_EQ(Modules::statusGame, StatusGame::play) << "control at once";
        EXPECT_TRUE(Shown(page()->containUIPlay));
        // The key or tap that skipped is not also a move or a hoverboard.
        HeroController* hero = page()->Hero();
        EXPECT_TRUE(hero->doneMoveLeftRight);
        EXPECT_FALSE(Modules::useSkis);
        Frames(30);
        Snapshot skipped = Take();
        ExpectNear(skipped.hero, full.hero, "runner");
        ExpectNear(skipped.chaser, full.chaser, "chaser");
        // The camera takes up the follow from the run view at its next tenth-of-a-second check,
        // on either way in (and after any time on the menu), so it may trail by that much; its
        // turn eases out the last tenth of a degree of the cut swing.
        ExpectNear(skipped.camera, full.camera, "camera", 0.05f);
        ExpectNearAngles(skipped.cameraAngles, full.cameraAngles, "camera angles", 0.1f);
        EXPECT_NEAR(skipped.firstSegmentZ, full.firstSegmentZ, 1e-3f);
        EXPECT_NEAR(skipped.score, full.score, 1e-3f);
    }
}

// "Play again" rebuilds the track and presses play at once. The segments ahead put their content
// back a few objects a frame; unless that is done before the clearing ahead of the runner, it
// brings the cleared obstacles back. Either way into a run, what was cleared stays cleared and
// nothing is still being put back.
TEST_F(RunStart, PlayAgainStartsFromTheSameTrackStateAsTheMenusPlay) {
    StartRun();
    Frames(60 * 6);
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    if (Shown(Modules::containHighScore)) ASSERT_TRUE(ContinueTopMainGamePage());
    ASSERT_TRUE(Shown(Modules::containAchievement));
    auto* results = Modules::containAchievement->GetComponentInChildren<PlainPage>();
    struct Path {
        const char* name;
        std::function<void()> play;
    };
    const Path paths[] = {
        {"Play again", [&] { ASSERT_TRUE(GameUi::Press(results->secondaryButton)); }},
        {"the menu's play", [&] {
             PressBack();
             Modules::HomeFromPause();
             Frames(60 * 2);  // lingering on the menu
             ASSERT_TRUE(GameUi::Press(page()->buttonPlay));
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        p.play();
        ASSERT_TRUE(Modules::mPlayStart);
        for (TerrainInformation* seg : TerrainController::Current()->listShowTerrain)
            EXPECT_FALSE(seg->startReset) << seg->codeTerrain << " is still putting its content back";
        const std::string cleared = ObstaclesAhead();
        // The world stands still until play: nothing ahead may change meanwhile.
        for (int i = 0; i < 60 * 3 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_EQ(ObstaclesAhead(), cleared);
    }
}

TEST_F(RunStart, TheSummaryCountsBufferedLaneChangesAndTheStumbleThatBecomesACatch) {
    StartRun();
    // The world stands still, so only the bumps made here reach the runner.
    Modules::speedGame = 0;
    auto* stats = world().CreateObject("Stats")->AddComponent<RunStats>();
    Frames(1);
    // Right, and left pressed while the right move is still under way: two lane changes.
    Key(engine::Key::Right);
    Frames(1);  // the release, which lets the next press be buffered
    Key(engine::Key::Left);
    HeroController* hero = page()->Hero();
    ASSERT_FALSE(hero->doneMoveLeftRight);
    for (int i = 0; i < 60 && !(hero->doneMoveLeftRight && hero->numberLaneOld == 0); ++i) Frames(1);
    ASSERT_EQ(hero->numberLaneOld, 0);
    EXPECT_EQ(stats->laneChanges, 2);

    // Side bumps during a lane change: the first brings the chaser near, the one with the chaser
    // near is a catch.
    struct Case {
        int distanceEnemy;
        long stumbles, crashes;
    };
    const Case cases[] = {{2, 1, 0}, {1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distanceEnemy);
        Frames(60);
        Key(hero->numberLaneOld <= 0 ? engine::Key::Right : engine::Key::Left);
        Frames(2);
        ASSERT_FALSE(hero->doneMoveLeftRight);
        Modules::distanceEnemy = c.distanceEnemy;
        hero->ColliderObjectSlowSpeed();
        hero->GetCollWhenBack();
        hero->HandleBackHero(1.0f);
        Frames(2);
        EXPECT_EQ(stats->stumbles, c.stumbles);
        EXPECT_EQ(stats->crashes, c.crashes);
    }
}
