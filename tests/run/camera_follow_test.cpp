// The run camera: the menu-to-run move ending in "CameraMenuRun", the spring follow, the drop
// under a roof and the held viewpoint.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "run/CameraController.h"
#include "runner_fixture.h"

using engine::vec3;
using runner_test::RunWorld;

namespace {

// A run world with the run camera added, left in the menu view with the follow off. The frames on
// either side of CallStart let the new objects and the menu state settle before a test reads them.
struct CameraWorld : RunWorld {
    CameraWorld() {
        cameraObject = BuildRunCamera(world);
        camera = cameraObject->GetComponent<CameraController>();
        Frames(2);
        camera->CallStart();
        Frames(2);
    }
    // Presses play as the run flow does and waits for the follow to take over.
    float PlayToRunView() {
        // Returns the time the move took. The wait gives up after 5 seconds without failing by
        // itself, so a test that depends on the follow has to check mesStartFollow.
        camera->animator->SetTrigger("TriPlay");
        return FramesUntil([&] { return camera->mesStartFollow; }, 5.0f);
    }
    vec3 CameraPos() const { return cameraObject->transform()->position(); }

    engine::GameObject* cameraObject = nullptr;
    CameraController* camera = nullptr;
};

} // namespace

TEST(CameraMenuRun, MenuToRunMoveEndsInCameraMenuRunAndStartsTheFollow) {
    CameraWorld w;
    EXPECT_TRUE(w.camera->animator->IsName("CameraMenu"));
    EXPECT_FALSE(w.camera->mesStartFollow);
    w.Frames(60);
    EXPECT_FALSE(w.camera->mesStartFollow) << "the menu view holds until play is pressed";
    int startEvents = 0;
    // The listener counts calls, so the check below catches the event firing twice as well as not
    // at all.
    w.camera->animator->AddEventListener("StartMainGame", [&](const engine::AnimationEvent&) { ++startEvents; });
    float t = w.PlayToRunView();
    EXPECT_TRUE(w.camera->mesStartFollow);
    EXPECT_EQ(w.camera->animator->GetCurrentStateName(), "CameraMenuRun");
    EXPECT_FALSE(w.camera->animator->enabled());
    EXPECT_EQ(startEvents, 1);
    EXPECT_NEAR(t, 1.4f, 0.15f);
    EXPECT_EQ(w.camera->objectFollow, w.runner);
    EXPECT_EQ(w.camera->deltaPoint, w.camera->originPoint);
    EXPECT_EQ(w.camera->originDeltaPoint, w.camera->originPoint);
    // The move ends where the follow begins: behind and above the runner, looking down the track.
    vec3 offset = w.CameraPos() - w.runner->transform()->position();
    EXPECT_NEAR(glm::length(offset - w.camera->originPoint), 0.0f, 0.3f);
    EXPECT_LT(offset.z, -5.0f);
    EXPECT_GT(offset.y, 4.0f);
}

TEST(CameraMenuRun, ReturnToTheMenuShowsTheMenuViewAgain) {
    CameraWorld w;
    w.PlayToRunView();
    // A second CallStart stands for the return to the menu. It has to turn the animator back on,
    // because the first move ended with it disabled and the next play trigger needs it.
    w.camera->CallStart();
    w.Frames(3);
    EXPECT_TRUE(w.camera->animator->enabled());
    EXPECT_TRUE(w.camera->animator->IsName("CameraMenu"));
    EXPECT_GT(w.CameraPos().z, 0.0f) << "the menu view looks at the runner from the front";
    w.camera->animator->SetTrigger("TriPlay");
    // This waits on the animator, checked as enabled just above, so a follow flag left over from
    // the first run cannot end the wait early.
    w.FramesUntil([&] { return !w.camera->animator->enabled(); }, 5.0f);
    EXPECT_TRUE(w.camera->animator->IsName("CameraMenuRun"));
    EXPECT_EQ(w.camera->objectFollow, w.runner);
}

TEST(CameraFollow, SpringTracksALaneChangeWithoutOvershoot) {
    CameraWorld w;
    w.PlayToRunView();
    w.StartPlay();
    w.Frames(60);
    w.hero->MoveRight(true);
    // The peak is sampled after every frame, because a final position alone would hide an
    // overshoot that had already swung back.
    float maxX = -1e9f;
    for (int i = 0; i < 120; ++i) {
        w.Frames(1);
        maxX = std::max(maxX, w.CameraPos().x);
    }
    // The lane to the right lies at x = 5, and the peak may pass it only by rounding error.
    EXPECT_LE(maxX, 5.0f + 1e-4f);
    EXPECT_NEAR(w.CameraPos().x, 5.0f, 0.01f);
    EXPECT_NEAR(w.CameraPos().z, w.camera->originPoint.z, 0.01f);
}

TEST(CameraFollow, SmoothDampSettlesOnTheTargetAndNeverPassesIt) {
    struct Case {
        vec3 from, to;
        float smooth;
    };
    const Case cases[] = {{{0, 0, 0}, {5, 0, 0}, 0.25f}, {{3, 8, -12}, {-2, 9, -12}, 0.02f}, {{0, 0, 0}, {0, -30, 4}, 1.0f}};
    for (const Case& c : cases) {
        // The velocity is handed back in on every step and starts from zero for each case, so no
        // speed carries over from the case before.
        vec3 p = c.from, v(0.0f);
        // The squared length of the whole way scales the tolerance below. For the first case it is
        // 25, so the dot product may fall to -0.0025, which is 0.0005 units past the target.
        float dir = glm::dot(c.to - c.from, c.to - c.from);
        // 600 steps of 1/60 s make 10 seconds, ten times the longest smoothing time in the table,
        // so each case has time to settle.
        for (int i = 0; i < 600; ++i) {
            p = CameraController::SmoothDamp(p, c.to, v, c.smooth, 1.0f / 60.0f);
            // The dot product is positive short of the target, zero level with it and negative
            // beyond it. It ignores sideways drift, which the distance check after the loop
            // covers.
            EXPECT_GE(glm::dot(c.to - p, c.to - c.from), -1e-4f * dir) << "passed the target";
        }
        EXPECT_NEAR(glm::length(p - c.to), 0.0f, 1e-3f);
    }
}

TEST(CameraFollow, UnderARoofTheCameraRisesOnlyPartOfTheClimb) {
    struct Case {
        const char* name;
        bool headStartLocked;
        bool flying;
        float targetY;
        bool drops;
    };
    // Base -1, divisor 2.5, no drop at or above base + 15.
    const Case cases[] = {
        {"open sky keeps the full offset", false, false, 6.0f, false},
        {"roof: 60% of the rise", true, false, 6.0f, true},
        {"roof, below the base: the lower base", true, false, -10.0f, true},
        {"roof, above base + 15: no drop", true, false, 15.0f, false},
        {"roof but flying: no drop", true, true, 6.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraWorld w;
        engine::GameObject* target = w.world.CreateObject("Target");
        target->transform()->SetPosition({0, c.targetY, 0});
        w.PlayToRunView();
        w.camera->SetObjectFollow(target);
        // The head start lock is what tells the camera it is under a roof, so the case's flag is
        // inverted here. Both globals are set for every case, so none inherits the one before.
        Modules::allowUseHoverbike = !c.headStartLocked;
        Modules::useRocket = c.flying;
        w.Frames(240);
        float offset = w.camera->originPoint.y;
        // A target below -1 is measured from the lower base, -20.7, which keeps the climb
        // positive: at -10 it is 10.7 and the drop is 4.28.
        float base = c.targetY < -1.0f ? -20.7f : -1.0f;
        // At height 6 the climb from -1 is 7 and the camera sits 7 / 2.5 = 2.8 below its full
        // offset, so it has risen 4.2, or 60%. At 15 the target is past -1 + 15 = 14 and the
        // offset stays whole.
        float expected = c.drops ? offset - (c.targetY - base) / 2.5f : offset;
        EXPECT_NEAR(w.CameraPos().y - c.targetY, expected, 0.01f);
    }
}

TEST(CameraFollow, HeldViewpointStaysThenGlidesBack) {
    CameraWorld w;
    w.PlayToRunView();
    w.Frames(60);
    w.camera->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, 1.5f, 1.0f);
    w.Frames(60);
    // Exact equality is meant: while the viewpoint is held, the camera must not drift at all.
    EXPECT_EQ(w.CameraPos(), vec3(0, 19.5f, -5.5f));
    w.Frames(60);
    EXPECT_TRUE(w.camera->allowFollow);
    EXPECT_LT(w.CameraPos().y, 19.5f);
    EXPECT_FLOAT_EQ(w.camera->timeFollow, 1.0f) << "the new smoothing time persists until reset";
}

TEST(CameraFollow, DestroyedRunnerStopsTheFollowSilently) {
    CameraWorld w;
    w.PlayToRunView();
    w.Frames(10);
    w.world.Destroy(w.runner);
    // One frame passes before the position is read, so the loss of the runner has been noticed and
    // later movement can only come from a follow still running.
    w.Frames(1);
    vec3 before = w.CameraPos();
    w.Frames(10);
    EXPECT_EQ(w.camera->objectFollow, nullptr);
    EXPECT_EQ(Modules::mainCharacter, nullptr);
    EXPECT_EQ(w.CameraPos(), before);
}

TEST(CameraFollow, AnglesTurnTheShortWayRound) {
    struct Case {
        float fromYaw, targetYaw;
    };
    // Each pair lies 20 degrees or less apart across 0/360 (or written outside 0..360).
    const Case cases[] = {{10, 350}, {350, 10}, {359.5f, 0}, {0, 359.5f}, {170, -175}, {5, 365}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromYaw << " -> " << c.targetYaw);
        CameraWorld w;
        w.PlayToRunView();
        engine::GameObject* target = w.world.CreateObject("Target");
        target->transform()->SetEulerAngles({0, c.targetYaw, 0});
        w.camera->SetObjectFollow(target);
        // The yaw is set after the target, and the pitch is already the follow's own, so yaw is
        // the turn under test.
        w.cameraObject->transform()->SetEulerAngles({w.camera->originAngle.x, c.fromYaw, 0});
        // Gives the smaller angle between the two yaws, 0 to 180, however they are written. For 10
        // and 350, fmod gives -340, adding 360 gives 20, and the smaller of 20 and 340 is 20.
        auto apart = [&] {
            float d = std::fmod(w.cameraObject->transform()->eulerAngles().y - c.targetYaw, 360.0f);
            if (d < 0) d += 360.0f;
            return std::min(d, 360.0f - d);
        };
        float start = apart(), worst = 0;
        for (int i = 0; i < 60; ++i) {
            w.Frames(1);
            // Turning the long way from 10 to 350 would first widen the gap from 20 towards 180,
            // so the largest gap seen gives it away even if the camera arrives in the end.
            worst = std::max(worst, apart());
        }
        EXPECT_LE(worst, start + 0.01f) << "turned away from the target";
        EXPECT_LT(apart(), 0.05f);
    }
}

// The head start lock, which also tells the camera it is under a roof, follows what is overhead
// step by step: on under a gantry, off again on the first step after it.
TEST(CameraFollow, CeilingLockFollowsWhatIsOverheadEveryStep) {
    CameraWorld w;
    w.PlayToRunView();
    w.StartPlay();
    engine::GameObject* gantry = w.AddBox("Gantry", {0, 3.5f, 0}, {4, 1, 1}, "RNK-Barrier");
    gantry->SetActive(false);
    w.Frames(5, 0.02f);
    // The lock must start open, or the steps below would not show that the gantry closed it.
    ASSERT_TRUE(Modules::allowUseHoverbike);
    // Each character is one physics step, with # for a gantry overhead. The single # and the
    // single dot after it fail a lock that reacts even one step late in either direction.
    const std::string overhead = "..###......#.####........";
    for (size_t step = 0; step < overhead.size(); ++step) {
        gantry->SetActive(overhead[step] == '#');
        w.world.Frame(0.02f);  // one physics step
        EXPECT_EQ(Modules::allowUseHoverbike, overhead[step] != '#') << "step " << step;
    }
    w.Frames(25, 0.02f);
    float offset = w.CameraPos().y - w.Y();
    EXPECT_NEAR(offset, w.camera->originPoint.y, 0.01f) << "half a second on, the camera is back at its full height";
}
