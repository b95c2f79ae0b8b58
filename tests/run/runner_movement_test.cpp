// The runner's motion on a real Bullet floor: lanes, buffered moves, jumps with every height
// case, rolls, landings, the step back after a bump, leaving the world, refresh-rate independence.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "run/CameraController.h"
#include "runner_fixture.h"

using runner_test::RunWorld;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Frames until the lane change in progress settles; returns its duration.
float FinishLaneChange(RunWorld& w) {
    // The condition is tested before the first frame, so the result is 0 when no lane change is
    // under way. Otherwise it is a whole number of 60 Hz frames, and 3 seconds or slightly more if
    // the move never settles.
    return w.FramesUntil([&] { return w.hero->doneMoveLeftRight; }, 3.0f);
}

// The peak starts far below any real height, so the first frame always replaces it. When landed
// stays false, airtime is just the time limit.
struct JumpResult {
    float peak = -1e9f;
    float peakTime = 0;
    float airtime = 0;
    bool landed = false;
};

// Runs frames from take-off until the runner is settled on the ground again.
JumpResult FlyUntilLanded(RunWorld& w, float dt = kFrame, float maxSeconds = 6.0f) {
    JumpResult r;
    float t = 0;
    bool fell = false;
    while (t < maxSeconds) {
        w.world.Frame(dt);
        t += dt;
        // Only a strictly greater height counts, so peakTime is the moment the top was first
        // reached. The hang that follows does not move it, which makes it the length of the rise.
        if (w.Y() > r.peak) {
            r.peak = w.Y();
            r.peakTime = t;
        }
        // checkFalling is false during the rise as well as after the landing, so the fall has to
        // be remembered. The landing is the first frame after it where both the fall and the jump
        // are over.
        fell = fell || w.hero->checkFalling;
        if (fell && !w.hero->checkFalling && w.hero->doneJumpHero) {
            r.landed = true;
            break;
        }
    }
    r.airtime = t;
    return r;
}

} // namespace

TEST(RunnerLanes, LaneChangeTakesAboutASixthOfASecondAndEndsExactlyOnTheLane) {
    struct Case {
        const char* name;
        std::vector<bool> lefts;  // one move after another
        int lane;
    };
    const Case cases[] = {
        {"right", {false}, 1},
        {"left", {true}, -1},
        {"right then left", {false, true}, 0},
        {"two lefts", {true, true}, -1},  // the second bumps the wall and steps back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld w;
        w.StartPlay();
        // The second of the two lefts bumps the side wall. With the chaser at its starting level
        // of 1 that bump would be a catch and end the run.
        Modules::distanceEnemy = 2;
        w.Frames(5);
        float first = 0;
        for (size_t i = 0; i < c.lefts.size(); ++i) {
            if (c.lefts[i]) w.hero->MoveLeft(true);
            else w.hero->MoveRight(true);
            float t = FinishLaneChange(w);
            // Just the first move is timed, because a later one may run into the wall and take a
            // different time.
            if (i == 0) first = t;
            // Returns at once if nothing was bumped, since doneBackHero is then already true.
            // After a wall bump it waits until the runner is back in its lane.
            w.FramesUntil([&] { return w.hero->doneBackHero; }, 2.0f);
            w.Frames(10);
        }
        // The margin is about two 60 Hz frames, so times from 0.116 to 0.184 seconds pass.
        EXPECT_NEAR(first, 0.15f, 0.034f);
        EXPECT_EQ(w.hero->numberLaneOld, c.lane);
        // Lanes are 5 units apart. The comparison is almost exact because a move has to end on the
        // lane itself; a small error left by each move would add up over a run.
        EXPECT_FLOAT_EQ(w.X(), 5.0f * static_cast<float>(c.lane));
        EXPECT_FLOAT_EQ(w.runner->transform()->position().z, 0.0f);
    }
}

TEST(RunnerLanes, MovesOutsidePlayAreIgnored) {
    for (StatusGame s : {StatusGame::menu, StatusGame::start, StatusGame::pause, StatusGame::over}) {
        RunWorld w;
        w.StartPlay();
        // Set after StartPlay, which puts the game into play itself. The three moves are then made
        // in the state under test.
        Modules::statusGame = s;
        w.hero->MoveRight(true);
        w.hero->MoveUp(true);
        w.hero->MoveDown(true);
        EXPECT_TRUE(w.hero->doneMoveLeftRight);
        EXPECT_TRUE(w.hero->doneJumpHero);
        EXPECT_FALSE(w.hero->isDown);
        // A refused move must not be buffered either, or it would run by itself as soon as play
        // came back.
        EXPECT_EQ(w.hero->addMoreMove, 0);
    }
}

TEST(RunnerLanes, TheEdgeLaneRefusesDuringGuideAndFlights) {
    struct Case {
        const char* name;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"guide", [] { Modules::gameGuide = "YES"; }},
        {"bonus road", [] { Modules::useBonus = true; }},
        {"jetpack", [] { Modules::useRocket = true; }},
        {"hoverbike", [] { Modules::useCable = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld w;
        w.StartPlay();
        // The runner goes to the edge lane in ordinary play first and the special mode is switched
        // on afterwards, so the refusal below depends on that mode alone.
        w.hero->MoveLeft(true);
        FinishLaneChange(w);
        w.Frames(5);
        c.setup();
        w.hero->MoveLeft(true);
        EXPECT_TRUE(w.hero->doneMoveLeftRight);
        // In ordinary play the same swipe would set the target to -2 and bump the wall. Here the
        // target stays at the edge lane.
        EXPECT_EQ(w.hero->numberLaneNew, -1);
    }
}

TEST(RunnerBuffer, FirstSwipeOfAPressRunsWhenTheCurrentMoveEnds) {
    RunWorld w;
    w.StartPlay();
    w.hero->MoveRight(true);
    w.Frames(2);
    w.hero->MoveLeft(true);  // refused: buffered
    // addMoreMove holds one waiting move: 1 for left, 2 for right and 3 for a jump, with 0 for
    // none. The target lane below is still that of the move under way.
    EXPECT_EQ(w.hero->addMoreMove, 1);
    EXPECT_EQ(w.hero->numberLaneNew, 1);
    w.FramesUntil([&] { return w.hero->numberLaneOld == 1; }, 1.0f);
    // The buffered left started the moment the right ended.
    EXPECT_FALSE(w.hero->doneMoveLeftRight);
    EXPECT_EQ(w.hero->numberLaneNew, 0);
    // The slot is emptied when its move starts, otherwise the same left would run again at the end
    // of this one.
    EXPECT_EQ(w.hero->addMoreMove, 0);
    FinishLaneChange(w);
    EXPECT_EQ(w.hero->numberLaneOld, 0);
    EXPECT_FLOAT_EQ(w.X(), 0.0f);
}

TEST(RunnerBuffer, OnlyTheFirstSwipeIsKeptAndALaterRefusedOneOverwritesIt) {
    RunWorld w;
    w.StartPlay();
    w.hero->MoveLeft(true);
    w.Frames(1);
    // The argument says whether this is the first swipe of its press. With false, a refused move
    // is dropped and the slot stays empty.
    w.hero->MoveRight(false);  // not the first swipe of its press: dropped
    EXPECT_EQ(w.hero->addMoreMove, 0);
    w.hero->MoveLeft(true);
    w.hero->MoveRight(true);
    // Both swipes were refused during the move, and the slot went from 1 to 2. It keeps one move
    // and the newer one wins, so there is no queue of two.
    EXPECT_EQ(w.hero->addMoreMove, 2);
    w.FramesUntil([&] { return w.hero->numberLaneOld == -1; }, 1.0f);
    EXPECT_EQ(w.hero->numberLaneNew, 0) << "the later right replaced the left";
    FinishLaneChange(w);
    EXPECT_FLOAT_EQ(w.X(), 0.0f);
}

// Lane changes and vertical moves run side by side: the jump starts at once, the roll then cancels
// it, nothing is buffered, and the lane change still ends at x 5.
TEST(RunnerBuffer, JumpAndRollAreNotHeldUpByALaneChange) {
    RunWorld w;
    w.StartPlay();
    w.hero->MoveRight(true);
    w.Frames(1);
    w.hero->MoveUp(true);
    EXPECT_TRUE(w.hero->mesStartJump);
    w.hero->MoveDown(true);
    EXPECT_TRUE(w.hero->isDown);
    EXPECT_FALSE(w.hero->mesStartJump);
    EXPECT_EQ(w.hero->addMoreMove, 0);
    FinishLaneChange(w);
    EXPECT_FLOAT_EQ(w.X(), 5.0f);
}

TEST(RunnerBuffer, BufferedLeftInTheLeftLaneIsDropped) {
    RunWorld w;
    w.StartPlay();
    w.hero->MoveLeft(true);
    w.Frames(1);
    // This left is held while the runner is on its way to the edge lane. Unlike a swipe made once
    // it is there, which bumps the wall, a held one is discarded on arrival.
    w.hero->MoveLeft(true);
    FinishLaneChange(w);
    w.Frames(5);
    EXPECT_TRUE(w.hero->doneMoveLeftRight);
    EXPECT_TRUE(w.hero->doneBackHero);
    EXPECT_EQ(w.hero->numberLaneOld, -1);
    EXPECT_EQ(Modules::distanceEnemy, 1);  // no wall bump happened
}

TEST(RunnerBuffer, JumpSwipeDuringTheHangRunsAfterLanding) {
    RunWorld w;
    w.StartPlay();
    w.hero->MoveUp(true);
    // The wait stops a hundredth below the top because the climb may come close to its height
    // without matching it exactly.
    w.FramesUntil([&] { return w.Y() >= w.hero->tuning.jumpNormalHeight - 0.01f; }, 1.0f);
    w.hero->MoveUp(true);
    EXPECT_EQ(w.hero->addMoreMove, 3);
    // Two waits are needed, since checkFalling is still false during the hang. Waiting for the
    // landing alone would end at once, before the runner had come down.
    w.FramesUntil([&] { return w.hero->checkFalling; }, 2.0f);
    w.FramesUntil([&] { return !w.hero->checkFalling; }, 2.0f);
    // The buffered jump took off at the landing.
    EXPECT_NEAR(w.Y(), 0.0f, 0.5f);
    EXPECT_FALSE(w.hero->doneJumpHero);
    EXPECT_TRUE(w.hero->mesStartJump);
    EXPECT_EQ(w.hero->addMoreMove, 0);
}

TEST(RunnerJump, PeakAndAirtimeFollowTheActiveCase) {
    // Each case names the jump height it expects as a function of the runner's own tuning, so a
    // change of tuning does not break the test as long as the right height is chosen.
    struct Case {
        const char* name;
        std::function<void(RunWorld&)> setup;
        bool swipe;  // MoveUp, or JumpHero as power-ups and the revive call it
        std::function<float(const HeroController&)> peak;  // height of the top, take-off at 0
        float extraHang;                                   // hang beyond the normal one
    };
    const Case cases[] = {
        {"normal", [](RunWorld&) {}, true, [](const HeroController& h) { return h.tuning.jumpNormalHeight; }, 0},
        {"sneakers", [](RunWorld&) { Modules::usePower = true; }, true,
         [](const HeroController& h) { return h.tuning.jumpPowerHeight; }, 0.3f},
        {"sneakers under a low roof: a normal height, the sneaker hang",
         [](RunWorld& w) {
             Modules::usePower = true;
             // The roof is 1 thick around height 9.5, so its underside is at 9. The sneakers then
             // give the normal height but keep their longer hang.
             w.AddBox("Roof", {0, 9.5f, 0}, {16, 1, 30}, "RNK-Barrier");
         },
         true, [](const HeroController& h) { return h.tuning.jumpNormalHeight; }, 0.3f},
        {"revive", [](RunWorld&) { Modules::mRespawn = true; }, false, [](const HeroController& h) { return h.tuning.jumpResume; }, 1.3f},
        {"trampoline", [](RunWorld&) { Modules::useJumper = true; }, false,
         [](const HeroController& h) { return h.tuning.jumpJumperHeight; }, 2.0f},
    };
    // Filled by the "normal" case, which therefore has to stay first in the list. The later cases
    // measure their extra hang against it: the sneakers must stay up at least 0.28 seconds longer.
    float normalAirtime = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld w;
        w.StartPlay();
        w.Frames(5);
        c.setup(w);
        w.world.FixedStep();  // a new roof is seen by the rays
        if (c.swipe) w.hero->MoveUp(true);
        else w.hero->JumpHero();
        EXPECT_FALSE(w.hero->doneJumpHero);
        JumpResult r = FlyUntilLanded(w);
        EXPECT_TRUE(r.landed);
        EXPECT_NEAR(r.peak, c.peak(*w.hero), 0.02f);
        if (c.extraHang == 0) {
            normalAirtime = r.airtime;
            // Clears a low barrier and lands in about 0.7 s.
            EXPECT_NEAR(r.airtime, 0.7f, 0.08f);
        } else {
            // Higher jumps take longer to come down, so the hang is a lower bound.
            EXPECT_GT(r.airtime, normalAirtime + c.extraHang - 0.02f);
        }
        EXPECT_EQ(w.hero->statusHero, StatusHero::run);
        w.Frames(30);
        EXPECT_NEAR(w.Y(), 0.0f, 0.02f) << "settled on the floor";
        // Revive and trampoline are one-time causes of a jump. A flag left set would still be
        // there for the next one.
        EXPECT_FALSE(Modules::mRespawn);
        EXPECT_FALSE(Modules::useJumper);
    }
}

TEST(RunnerJump, PeakAndTimingDoNotDependOnTheDisplayRate) {
    // The long trampoline climb is where a per-frame easing step would show most.
    for (bool trampoline : {false, true}) {
        SCOPED_TRACE(trampoline ? "trampoline" : "normal jump");
        // Each rate gets its own world and its own jump, so nothing carries over between them. The
        // 60 Hz flight is the reference for the other two.
        auto jump = [trampoline](float hz) {
            RunWorld w;
            w.StartPlay();
            w.Frames(5);
            Modules::useJumper = trampoline;
            if (trampoline) w.hero->JumpHero();
            else w.hero->MoveUp(true);
            return FlyUntilLanded(w, 1.0f / hz);
        };
        JumpResult at60 = jump(60), at120 = jump(120), at144 = jump(144);
        for (const JumpResult* r : {&at120, &at144}) {
            EXPECT_TRUE(r->landed);
            EXPECT_NEAR(r->peak, at60.peak, 0.01f);
            // The rise lasts as long. The hang timers end on a frame boundary (up to a 60 Hz
            // frame late, twice) and landings are seen at physics-step granularity.
            EXPECT_NEAR(r->peakTime, at60.peakTime, 1.0f / 60.0f + 0.005f);
            EXPECT_NEAR(r->airtime, at60.airtime, 2.0f / 60.0f + 0.02f);
        }
    }
}

TEST(RunnerJump, LaneChangeTimeDoesNotDependOnTheDisplayRate) {
    auto change = [](float hz) {
        RunWorld w;
        w.StartPlay();
        w.hero->MoveRight(true);
        // The time is counted in whole frames, so the 60 Hz figure may be rounded up by almost one
        // of its frames more than the 144 Hz one. That is all the difference allowed.
        return w.FramesUntil([&] { return w.hero->doneMoveLeftRight; }, 2.0f, 1.0f / hz);
    };
    float at60 = change(60);
    EXPECT_NEAR(change(144), at60, 1.0f / 60.0f);
}

TEST(RunnerRoll, ShrinksTheColliderForTheClipAndRestoresIt) {
    RunWorld w;
    w.StartPlay();
    engine::Transform* col = w.hero->myCollider->transform();
    // Copies taken before the roll, because the roll changes this same transform and the end of
    // the test compares against the standing values.
    const engine::vec3 scale = col->localScale(), pos = col->localPosition();
    w.hero->MoveDown(true);
    EXPECT_TRUE(w.hero->isDown);
    EXPECT_FLOAT_EQ(col->localScale().y, scale.y * 0.5f);
    // Scale and position are halved together, so a collider with its foot at 0 keeps it there and
    // just its top comes down. Halving the scale alone would lift the foot off the floor.
    EXPECT_FLOAT_EQ(col->localPosition().y, pos.y * 0.5f);
    EXPECT_FLOAT_EQ(col->localScale().x, scale.x);
    EXPECT_EQ(w.hero->mesAniRunNow, TypeAniRun::downNormal);
    float rolled = w.FramesUntil([&] { return !w.hero->isDown; }, 3.0f);
    // The lower limit matters for play: the runner must stay low long enough to get under a
    // gantry.
    EXPECT_GT(rolled, 0.3f);
    EXPECT_LT(rolled, 1.0f);
    EXPECT_FLOAT_EQ(col->localScale().y, scale.y);
    EXPECT_FLOAT_EQ(col->localPosition().y, pos.y);
    EXPECT_EQ(w.hero->mesAniRunNow, TypeAniRun::runNormal);
}

TEST(RunnerRoll, HighBarrierPassesOverARollingRunnerOnly) {
    // A ray across at the height of a high barrier's underside meets a standing runner only.
    RunWorld w;
    w.StartPlay();
    // The physics step comes first so that the ray sees the collider at its present size. The ray
    // crosses from x -3 to 3 at height 2.1, the gantry's underside, and its mask takes the
    // runner's layer alone.
    auto blocked = [&] {
        w.world.FixedStep();
        return engine::Physics::Raycast({-3, 2.1f, 0}, {1, 0, 0}, 6.0f, engine::LayerMask::GetMask({"RNK-Hero"}));
    };
    EXPECT_TRUE(blocked());
    w.hero->MoveDown(true);
    EXPECT_FALSE(blocked());
}

TEST(RunnerRoll, RollInTheAirSlamsDownAndAbandonsTheRise) {
    RunWorld w;
    w.StartPlay();
    w.hero->MoveUp(true);
    w.Frames(6);
    float y = w.Y();
    // The runner has to be well off the ground after a tenth of a second, otherwise the roll would
    // be an ordinary one and the checks below would show nothing.
    ASSERT_GT(y, 1.0f);
    w.hero->MoveDown(true);
    EXPECT_FALSE(w.hero->mesStartJump);
    EXPECT_TRUE(w.hero->doneJumpHero);
    // 20 times 0.78 times 2 gives 31.2 units a second downwards, replacing whatever speed the rise
    // had.
    EXPECT_NEAR(w.hero->body->velocity().y, -20.0f * 0.78f * 2.0f, 0.01f);
    float down = w.FramesUntil([&] { return w.Y() < 0.05f; }, 1.0f);
    // The time to fall y at that speed, plus 0.05 seconds. From a height of 3.12 that is 0.1
    // seconds and the limit 0.15.
    EXPECT_LT(down, y / (20.0f * 0.78f * 2.0f) + 0.05f);
}

TEST(RunnerLanding, GroundRayDecidesBetweenStepAndFall) {
    struct Case {
        const char* name;
        float drop;  // how far the floor under the runner sinks
        bool falls;
    };
    // The middle case alone enters the fall state. A floor 3 units down is near enough to step to,
    // and with no floor at all the ray finds nothing to fall to, so the state does not change.
    const Case cases[] = {{"floor in reach", 3.0f, false}, {"deep drop", 8.0f, true}, {"no floor at all", 1000.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld w;
        w.StartPlay();
        // Raise the runner on a platform above a floor `drop` below, then end the platform.
        engine::GameObject* step = w.AddBox("Platform", {0, 9.5f, 0}, {16, 1, 10}, "RNK-Terrain");
        // The platform's top is at 10, and the runner is put 0.05 above it to settle. The floor
        // tiles are 1 thick, so their centres go half a unit below the wanted surface: a drop of 3
        // puts them at 6.5.
        w.runner->transform()->SetPosition({0, 10.05f, 0});
        for (engine::GameObject* o : w.world.RootObjects())
            if (o->name() == "Floor") o->transform()->SetPosition({o->transform()->position().x, 10.0f - c.drop - 0.5f, o->transform()->position().z});
        if (c.drop > 100)
            for (engine::GameObject* o : w.world.RootObjects())
                if (o->name() == "Floor") o->SetActive(false);
        w.Frames(20);
        // The runner must have the platform as its ground, because it is the loss of that very
        // contact that sets off the decision being tested.
        ASSERT_EQ(w.hero->checkEnterExitCol, step);
        step->SetActive(false);  // the runner walks off its end
        w.Frames(2);
        EXPECT_EQ(w.hero->checkFalling, c.falls);
        EXPECT_EQ(w.hero->statusHero == StatusHero::fall, c.falls);
        if (c.falls) {
            EXPECT_EQ(w.hero->mesAniRunNow, TypeAniRun::fallNormal);
            w.FramesUntil([&] { return !w.hero->checkFalling; }, 2.0f);
            EXPECT_EQ(w.hero->statusHero, StatusHero::run);
            w.Frames(30);
            EXPECT_NEAR(w.Y(), 10.0f - c.drop, 0.02f);
        }
    }
}

TEST(RunnerBump, SideBumpStepsBackToTheOldLaneWithTheWorldHeld) {
    // At any display rate: a lane change covers more than the runner's radius between two
    // physics steps, and the bump must still be a stumble, never a crash into the train.
    for (float hz : {30.0f, 60.0f, 75.0f, 144.0f}) {
        SCOPED_TRACE(hz);
        const float dt = 1.0f / hz;
        RunWorld w;
        w.StartPlay();
        w.Frames(5);
        Modules::distanceEnemy = 2;
        // The train covers x 3.2 to 6.8 and z -5 to 9, so it is already beside the runner and a
        // move to the right can only meet its side.
        engine::GameObject* train = w.AddBox("Train", {5, 2.6f, 2}, {3.6f, 5.2f, 14}, "RNK-Barrier");
        train->AddComponent<BarrierInformation>();
        // Lets the physics take in the new train before the lane change starts towards it.
        w.world.FixedStep();
        w.hero->MoveRight(true);
        w.FramesUntil([&] { return !w.hero->doneBackHero; }, 1.0f, dt);
        ASSERT_FALSE(w.hero->doneBackHero) << "the train's side was not met";
        EXPECT_EQ(w.hero->typeCollider, TypeCollider::right);
        EXPECT_LT(w.X() + 0.5f, 3.2f + 0.1f) << "the runner stays out of the train";
        EXPECT_EQ(Modules::distanceEnemy, 1);
        // This zero is what holds the world: the track's step is multiplied by it, so no obstacle
        // moves on while the runner is going back.
        EXPECT_EQ(Modules::speedAddMoreUse, 0.0f);
        // A swipe during the step back is buffered, never run at once.
        w.hero->MoveLeft(true);
        // The step back has lane 0 as its target. A left carried out at once would have made it
        // -1.
        EXPECT_EQ(w.hero->numberLaneNew, 0);
        w.FramesUntil([&] { return w.hero->doneBackHero; }, 1.0f, dt);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        EXPECT_TRUE(w.hero->doneBackHero);
        EXPECT_FLOAT_EQ(w.X(), 0.0f);
        EXPECT_EQ(w.hero->numberLaneOld, 0);
        EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
        // Lane motion stays frozen until the next lane change.
        EXPECT_TRUE(w.hero->stopMoveLeftRight);
    }
}

TEST(RunnerBump, SwipeIntoTheSideWallFromTheEdgeLaneBumpsBack) {
    RunWorld w;
    w.StartPlay();
    Modules::distanceEnemy = 2;
    w.hero->MoveLeft(true);
    FinishLaneChange(w);
    w.Frames(3);
    w.hero->MoveLeft(true);
    // Lane -2 lies beyond the wall, whose inner face is at x -8. From -5 the runner's side touches
    // it when its centre is near -7.5, and it is sent back from there.
    EXPECT_EQ(w.hero->numberLaneNew, -2);
    // doneBackHero is true before the bump as well as after the step back, so the first wait
    // catches the bump and the second its end.
    w.FramesUntil([&] { return !w.hero->doneBackHero; }, 1.0f);
    w.FramesUntil([&] { return w.hero->doneBackHero; }, 1.0f);
    EXPECT_EQ(w.hero->numberLaneOld, -1);
    EXPECT_FLOAT_EQ(w.X(), -5.0f);
    EXPECT_EQ(Modules::distanceEnemy, 1);
}

TEST(RunnerBump, FrontOfAnObstacleInTheOwnLaneIsAFatalCrash) {
    RunWorld w;
    w.StartPlay();
    w.Frames(5);
    // The near face is at z 0.7 and the runner's front at 0.5, so they start 0.2 apart and the
    // crash has to come from the movement below.
    engine::GameObject* barrier = w.AddBox("Barrier", {0, 1.5f, 1.2f}, {4, 3, 1}, "RNK-Barrier");
    barrier->AddComponent<BarrierInformation>()->typeFalling = TypeFalling::front;
    w.FramesUntil([&] { return Modules::statusGame != StatusGame::play; }, 0.5f);
    // Pushed into it as the world would carry it.
    for (int i = 0; i < 10 && Modules::statusGame == StatusGame::play; ++i) {
        // This world has no moving track, so the test carries the barrier itself, 0.2 units a
        // frame for at most ten frames. The loop ends with the first crash.
        barrier->transform()->SetPosition(barrier->transform()->position() - engine::vec3(0, 0, 0.2f));
        w.Frames(1);
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(w.hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(w.hero->statusHero, StatusHero::fallA);
    EXPECT_EQ(w.hero->mesAniRunNow, TypeAniRun::dieFront);
}

TEST(RunnerWorldEdge, LeavingTheWorldEndsTheRunAtOnce) {
    struct Case {
        const char* name;
        engine::vec3 place;
    };
    const Case cases[] = {{"fell below -50", {0, -51, 0}}, {"beyond the right edge", {10.5f, 0, 0}}, {"beyond the left edge", {-10.5f, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld w;
        w.StartPlay();
        // Switched on beforehand so that finding it off shows that the end of the run cleared it.
        Modules::startViewOnline = true;
        w.runner->transform()->SetPosition(c.place);
        // Without gravity the runner stays at the given place during the single frame, so the
        // place alone ends the run.
        w.hero->body->SetUseGravity(false);
        w.Frames(1);
        EXPECT_EQ(Modules::statusGame, StatusGame::over);
        EXPECT_FALSE(Modules::startViewOnline);
    }
}

TEST(RunnerCeiling, HeadStartLocksUnderARoofButNotUnderDefaultLayer) {
    struct Case {
        const char* name;
        const char* roofLayer;  // nullptr: open sky
        bool before, after;
    };
    // The first two cases start from the opposite of what they expect, so a change has to happen.
    // Decoration is tried from both states, because it must neither lock nor unlock.
    const Case cases[] = {
        {"open sky unlocks", nullptr, false, true},
        {"tunnel roof locks", "RNK-Terrain", true, false},
        {"decoration leaves it locked", "Default", false, false},
        {"decoration leaves it unlocked", "Default", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld w;
        w.StartPlay();
        if (c.roofLayer) w.AddBox("Roof", {0, 12, 0}, {16, 1, 40}, c.roofLayer);
        Modules::allowUseHoverbike = c.before;
        // 40 frames are 0.67 seconds, enough for at least one of the repeated tests to take place
        // after the roof was added.
        w.Frames(40);  // the test repeats every 0.5 s
        EXPECT_EQ(Modules::allowUseHoverbike, c.after);
    }
}

TEST(RunnerMenuCopy, DisplayCopyHasNoPhysicsAndNeverMoves) {
    // Without a runner, hero and runner stay null, so StartPlay, X and Y of this world must not be
    // used here.
    RunWorld w(false);
    engine::GameObject* copy = BuildMenuCharacter(w.world, 2, 2);
    HeroController* h = copy->GetComponent<HeroController>();
    copy->transform()->SetPosition({1, 3, 2});
    w.Frames(3);
    EXPECT_EQ(h->onlyShowMenu, 2);
    EXPECT_EQ(copy->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(copy->transform()->Find("myCollider"), nullptr);
    // The copy must not register itself as the main character, or the menu's figure would be taken
    // for the one that runs.
    EXPECT_EQ(Modules::mainCharacter, nullptr);
    Modules::statusGame = StatusGame::play;
    h->ReStart();
    h->MoveRight(true);
    w.Frames(60);
    // Compared exactly: after a second in play, a restart and a swipe, the copy has not moved at
    // all. It stands at height 3 with nothing under it, so any gravity would show too.
    EXPECT_EQ(copy->transform()->position(), engine::vec3(1, 3, 2));
}
