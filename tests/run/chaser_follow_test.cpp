// The chaser: its delayed copy of the runner's path, the near and far moves driven by the chaser
// level, the catch on a second stumble and its crash reactions.
#include <gtest/gtest.h>

#include "platform/anim/AnimationPlayer.h"
#include "run/EnemyController.h"
#include "runner_fixture.h"

using runner_test::RunWorld;

namespace {

// Sets up a run with a chaser beside the runner. The two frames let the new object settle before a
// test reads it.
struct ChaseWorld : RunWorld {
    ChaseWorld() {
        chaserObject = BuildChaser(world);
        chaser = chaserObject->GetComponent<EnemyController>();
        Frames(2);
    }
    // ReStart reads the level and the chaser's current z to pick its starting place, so a test of
    // that placement must set both before calling this.
    void Play() {
        StartPlay();
        chaser->ReStart(false);
    }
    float ChaserZ() const { return chaserObject->transform()->position().z; }

    engine::GameObject* chaserObject = nullptr;
    EnemyController* chaser = nullptr;
};

// Hits the side of a box in the next lane, as a train beside the runner would.
void Stumble(ChaseWorld& w, float side) {
    // With side 1 the box is centred at x = 5 and 4 wide, so it fills x 3 to 7 and stands on the
    // ground, across the runner's way into that lane.
    engine::GameObject* box = w.AddBox("Train", {side * 5, 2.6f, 0}, {4, 5.2f, 10}, "RNK-Barrier");
    box->AddComponent<BarrierInformation>();
    w.world.FixedStep();
    if (side > 0) w.hero->MoveRight(true);
    else w.hero->MoveLeft(true);
    // Two outcomes end the wait: a survived stumble clears doneBackHero while the hero is sent
    // back, and a catch takes the game out of play.
    w.FramesUntil([&] { return !w.hero->doneBackHero || Modules::statusGame != StatusGame::play; }, 1.0f);
    // Removed at once, so that the same box cannot cause another hit later in the test.
    box->SetActive(false);
}

} // namespace

TEST(ChaserFollow, CopiesTheRunnersPathTenPhysicsStepsLate) {
    ChaseWorld w;
    w.Play();
    ASSERT_EQ(w.chaser->timeDelayFollow, 10);
    w.Frames(30);
    // Drive the physics channel alone so each step is one record of the runner.
    w.hero->MoveRight(true);
    std::vector<float> runnerX, targetX;
    for (int step = 0; step < 40; ++step) {
        w.world.Frame(0.02f);  // one fixed step per frame
        runnerX.push_back(w.X());
        targetX.push_back(w.chaser->pointNewEnemy.x);
    }
    // The target replays the runner's x exactly ten steps later (the runner's position is
    // recorded at the step, before that frame's motion).
    int matched = 0;
    // The offset is eleven, not ten: the step in frame i records where frame i - 1 left the
    // runner, and the target replays it ten steps later. So targetX[11] is compared with
    // runnerX[0], and 40 samples give 29 comparisons.
    for (size_t i = 11; i < runnerX.size(); ++i) {
        EXPECT_NEAR(targetX[i], runnerX[i - 11] - w.chaser->detalPoint.x, 1e-4f) << "step " << i;
        ++matched;
    }
    EXPECT_GT(matched, 20);
    // The replay has reached the new lane at x = 5, so the loop above compared a real lane change
    // and not a constant.
    EXPECT_FLOAT_EQ(targetX.back(), 5.0f - w.chaser->detalPoint.x);
}

TEST(ChaserFollow, StartsNearThenDropsBackAndHidesAfterTheFarTime) {
    ChaseWorld w;
    Modules::distanceEnemy = 1;
    w.Play();
    EXPECT_TRUE(w.chaser->IsMeshShown());
    EXPECT_FLOAT_EQ(w.ChaserZ(), w.chaser->pointZNear);
    w.FramesUntil([&] { return Modules::distanceEnemy == 2; }, 6.0f);
    // This is the world's clock, which also counts the frames run before play began; the wide
    // tolerance covers them.
    EXPECT_NEAR(w.world.time().time, 5.5f, 0.6f);
    // The level is only a request: the chaser picks it up in its own update and then sets
    // mesMoveNearFar.
    w.Frames(2);
    EXPECT_TRUE(w.chaser->mesMoveNearFar);
    EXPECT_TRUE(w.chaser->IsMeshShown()) << "shown until it arrives";
    float t = w.FramesUntil([&] { return !w.chaser->mesMoveNearFar; }, 5.0f);
    float distance = w.chaser->pointZNear - w.chaser->pointZFar;
    // The move runs at constant speed, 0.78 times speedMoveNearFar units per second, so its
    // duration is the distance over that speed. The near point has the larger z, which keeps the
    // distance positive.
    EXPECT_NEAR(t, distance / (0.78f * static_cast<float>(w.chaser->speedMoveNearFar)), 0.1f);
    EXPECT_FLOAT_EQ(w.ChaserZ(), w.chaser->pointZFar);
    EXPECT_FALSE(w.chaser->IsMeshShown());
}

TEST(ChaserFollow, StumbleBringsItNearForTheFarTime) {
    ChaseWorld w;
    w.Play();
    Modules::distanceEnemy = 2;
    // Without these frames the move flag would not be up yet, and the wait below would return at
    // once with the chaser still near.
    w.Frames(2);
    w.FramesUntil([&] { return !w.chaser->mesMoveNearFar; }, 5.0f);
    ASSERT_FALSE(w.chaser->IsMeshShown());
    Stumble(w, 1);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    w.Frames(1);
    EXPECT_TRUE(w.chaser->IsMeshShown());
    float approach = w.FramesUntil([&] { return !w.chaser->mesMoveNearFar; }, 5.0f);
    EXPECT_GT(approach, 1.0f) << "the approach must be seen, not a jump cut";
    EXPECT_FLOAT_EQ(w.ChaserZ(), w.chaser->pointZNear);
    // Nothing here sets the level back; it returns to 2 by itself when the near time runs out.
    w.FramesUntil([&] { return Modules::distanceEnemy == 2; }, 6.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST(ChaserFollow, SecondStumbleWhileNearIsACatch) {
    ChaseWorld w;
    w.Play();
    // Starting from the far level makes the first stumble only raise the chaser to level 1; from
    // level 1 it would already be the catch.
    Modules::distanceEnemy = 2;
    w.Frames(5);
    Stumble(w, 1);
    ASSERT_EQ(Modules::distanceEnemy, 1);
    // The hero must be back from the first stumble before the second one, which then starts from
    // the middle lane towards the other side.
    w.FramesUntil([&] { return w.hero->doneBackHero; }, 1.0f);
    w.Frames(30);
    float zBefore = w.ChaserZ();
    Stumble(w, -1);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(Modules::distanceEnemy, 0);
    EXPECT_EQ(w.hero->statusHero, StatusHero::fallC);
    EXPECT_EQ(w.hero->mesAniRunNow, TypeAniRun::dieCatch);
    // Put next to the runner at once, no approach move.
    EXPECT_FLOAT_EQ(w.ChaserZ(), w.chaser->pointZNear);
    EXPECT_LE(zBefore, w.chaser->pointZNear);
    w.Frames(2);
    EXPECT_TRUE(w.chaser->overGame);
    EXPECT_TRUE(w.chaser->aniEnemy->IsPlaying(w.chaser->aniAttack));
    // After the crash the chaser heads for the runner's settled lane, not the delayed path.
    w.Frames(20);
    // While following, the target is the recorded x less detalPoint.x; after the catch it is the
    // lane's x itself, without that offset.
    EXPECT_FLOAT_EQ(w.chaser->pointNewEnemy.x, w.hero->oldPointBefore.x);
}

TEST(ChaserFollow, StumbleInTheFirstSecondsIsAlreadyACatch) {
    ChaseWorld w;
    // The level alone decides: with the chaser near from the start, the first stumble ends the run
    // just as a second one does later.
    Modules::distanceEnemy = 1;
    w.Play();
    Stumble(w, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(w.hero->statusHero, StatusHero::fallC);
}

TEST(ChaserFollow, GuideStumblesChangeNothing) {
    ChaseWorld w;
    w.Play();
    Modules::gameGuide = "YES";
    // Outside the guide, a stumble at level 2 would change it to 1, so an unchanged 2 shows that
    // the hit was ignored.
    Modules::distanceEnemy = 2;
    Stumble(w, 1);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST(ChaserFollow, StaysHiddenOnTheBonusRoadEvenWhenNear) {
    ChaseWorld w;
    w.Play();
    Modules::distanceEnemy = 2;
    w.Frames(2);
    w.FramesUntil([&] { return !w.chaser->mesMoveNearFar; }, 5.0f);
    Modules::useBonus = true;
    Modules::distanceEnemy = 1;
    // Off the bonus road, level 1 shows the mesh within a frame, so three frames are enough to
    // expose a wrong reveal.
    w.Frames(3);
    EXPECT_FALSE(w.chaser->IsMeshShown());
}

TEST(ChaserFollow, NearChaserRaisesTheWarningView) {
    ChaseWorld w;
    engine::GameObject* view = w.world.CreateObject("PanelViewEnemy");
    view->SetActive(false);
    Modules::panelViewEnemy = view;
    w.Play();
    Modules::distanceEnemy = 1;
    w.Frames(2);
    EXPECT_TRUE(view->activeSelf());
    Modules::distanceEnemy = 2;
    // The mesh stays shown until the chaser arrives at the far point, so the view is checked after
    // that, with one more frame to follow.
    w.FramesUntil([&] { return !w.chaser->IsMeshShown(); }, 5.0f);
    w.Frames(1);
    EXPECT_FALSE(view->activeSelf());
}

TEST(ChaserFollow, AtPlayANearChaserStillBehindRunsTheRestOfTheWayIn) {
    struct Case {
        const char* name;
        float startZ;  // where the walk into place left it
        int level;
        bool runsIn;
    };
    const Case cases[] = {
        {"walked in from behind the camera", -20, 1, true},
        {"already at its near point", 0, 1, false},  // 0 stands for the near point itself
        {"a revive puts it far, hidden", -20, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChaseWorld w;
        Modules::distanceEnemy = c.level;
        // The near point is known only once a chaser exists, so the table holds 0 in its place; a
        // case cannot ask for a real start at z = 0.
        float startZ = c.startZ == 0 ? w.chaser->pointZNear : c.startZ;
        w.chaserObject->transform()->SetPosition({0, 0, startZ});
        w.Play();
        if (!c.runsIn) {
            EXPECT_FLOAT_EQ(w.ChaserZ(), c.level > 1 ? w.chaser->pointZFar : w.chaser->pointZNear);
            EXPECT_EQ(w.chaser->IsMeshShown(), c.level == 1);
            continue;
        }
        EXPECT_FLOAT_EQ(w.ChaserZ(), startZ) << "no jump to the near point";
        EXPECT_TRUE(w.chaser->IsMeshShown());
        float lastZ = w.ChaserZ(), worstStep = 0;
        float t = w.FramesUntil(
            [&] {
                // Keeps the largest advance in a single frame, because a jump in the middle of the
                // run could hide within the tolerance on the total time.
                worstStep = std::max(worstStep, w.ChaserZ() - lastZ);
                lastZ = w.ChaserZ();
                return !w.chaser->mesMoveNearFar;
            },
            5.0f);
        float speed = 0.78f * static_cast<float>(w.chaser->speedMoveNearFar);
        EXPECT_NEAR(t, (w.chaser->pointZNear - startZ) / speed, 0.1f);
        EXPECT_LE(worstStep, speed / 60.0f + 1e-3f);
        EXPECT_FLOAT_EQ(w.ChaserZ(), w.chaser->pointZNear);
        EXPECT_EQ(Modules::distanceEnemy, 1) << "running in changes no level";
    }
}

TEST(ChaserFollow, CopiesAJumpAsALowerHop) {
    ChaseWorld w;
    w.Play();
    w.Frames(30);
    ASSERT_LT(w.chaser->jumpFollowScale, 1.0f);
    float ground = w.Y();
    w.hero->MoveUp(true);
    float runnerTop = ground, chaserTop = ground;
    // At 60 frames a second this is 1.5 seconds, room for the runner's jump and for the chaser's
    // copy, which starts ten physics steps (0.2 seconds) later.
    for (int i = 0; i < 90; ++i) {
        w.Frames(1);
        // The two peaks fall in different frames because of the delay, so each is tracked on its
        // own.
        runnerTop = std::max(runnerTop, w.Y());
        chaserTop = std::max(chaserTop, w.chaserObject->transform()->position().y);
    }
    EXPECT_GT(runnerTop - ground, 3.0f);
    EXPECT_NEAR(chaserTop - ground, (runnerTop - ground) * w.chaser->jumpFollowScale, 0.15f);
    EXPECT_NEAR(w.chaserObject->transform()->position().y, ground, 0.05f) << "back on the ground";
}
