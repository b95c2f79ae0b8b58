/*
 * Checks a countdown that measures time in whole fixed steps. Start turns seconds and a step
 * length into a step count, Tick takes one off and returns true on the step that reaches zero, and
 * the state queries tell running, finished and never started apart. The last test ticks one from a
 * component's FixedUpdate inside a World, so the frame length varies while the fixed step does
 * not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/FixedCountdown.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace engine;

TEST(FixedCountdown, SecondsBecomeWholeStepsRoundedUp) {
    struct Case {
        float seconds;
        float step;
        int steps;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Any remainder costs a full step: 0.021 / 0.02 is 1.05 and gives 2. An exact multiple must
    // not gain one from float error, so 0.04 / 0.02 stays 2. Zero, negative and NaN lengths give
    // 0, and infinity saturates at the largest int.
    const Case cases[] = {
        {0.0f, 0.02f, 0},      {0.01f, 0.02f, 1},   {1.0f, 0.02f, 50},  {7.5f, 0.02f, 375},
        {-1.0f, 0.02f, 0},     {0.021f, 0.02f, 2},  {0.04f, 0.02f, 2},  {1e-7f, 0.02f, 1},  // never ends early
        {1.0f, 1.0f / 60, 60}, {1.0f, 0.0f, 50},    {1.0f, -1.0f, 50},  // no step: the default step
        {nan, 0.02f, 0},       {inf, 0.02f, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedCountdown::StepsFor(c.seconds, c.step), c.steps) << c.seconds << " s at " << c.step << " s a step";
}

TEST(FixedCountdown, TicksDownOnceAStepAndReportsTheFinishOnce) {
    struct Case {
        float seconds;
        int steps;
    };
    const Case cases[] = {{0.01f, 1}, {0.1f, 5}, {1.0f, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        FixedCountdown cd;
        cd.Start(c.seconds, 0.02f);
        EXPECT_TRUE(cd.IsRunning());
        EXPECT_FALSE(cd.IsFinished());
        EXPECT_FLOAT_EQ(cd.FractionLeft(), 1.0f);
        int finishes = 0, lastStep = 0;
        // Ten ticks past the end show that the finish is not reported again.
        for (int step = 1; step <= c.steps + 10; ++step) {
            if (cd.Tick()) {
                ++finishes;
                lastStep = step;
            }
            // Half of a one-step countdown is step 0, which the loop never visits, so only the
            // longer cases test this: 5 steps at step 2 leave 3/5.
            if (step == c.steps / 2) {
                EXPECT_FLOAT_EQ(cd.FractionLeft(), static_cast<float>(c.steps - step) / static_cast<float>(c.steps));
            }
        }
        EXPECT_EQ(finishes, 1);
        EXPECT_EQ(lastStep, c.steps);
        EXPECT_TRUE(cd.IsFinished());
        EXPECT_FALSE(cd.IsRunning());
        EXPECT_EQ(cd.RemainingSteps(), 0);
        EXPECT_FLOAT_EQ(cd.FractionLeft(), 0.0f);
    }
}

TEST(FixedCountdown, StartStopAndRestartStates) {
    FixedCountdown idle;
    EXPECT_FALSE(idle.IsRunning());
    EXPECT_FALSE(idle.IsFinished());  // never started is not finished
    EXPECT_FALSE(idle.Tick());

    FixedCountdown none;
    none.Start(-2.0f, 0.02f);  // nothing to wait for: finished at once, never "finishes" again
    EXPECT_TRUE(none.IsFinished());
    EXPECT_FALSE(none.Tick());
    EXPECT_FLOAT_EQ(none.FractionLeft(), 0.0f);

    FixedCountdown cd;
    cd.Start(0.1f, 0.02f);
    cd.Tick();
    cd.Tick();
    // 0.1 s at 0.02 s a step is 5 steps, less the two ticks.
    EXPECT_EQ(cd.RemainingSteps(), 3);
    cd.Stop();  // cancelled: neither running nor finished, and ticks do nothing
    EXPECT_FALSE(cd.IsRunning());
    EXPECT_FALSE(cd.IsFinished());
    EXPECT_FALSE(cd.Tick());
    cd.Start(0.1f, 0.02f);
    cd.Tick();
    cd.Start(0.06f, 0.02f);  // a restart counts from the new length, not from what was left
    EXPECT_EQ(cd.TotalSteps(), 3);
    EXPECT_EQ(cd.RemainingSteps(), 3);
    EXPECT_FLOAT_EQ(cd.FractionLeft(), 1.0f);
    cd.StartSteps(-4);
    EXPECT_TRUE(cd.IsFinished());
}

// Ticked from FixedUpdate, a countdown lasts the same number of physics steps whatever the
// frame lengths, and ends exactly when that much fixed time has passed.
TEST(FixedCountdown, DrivenFromFixedUpdateEndsOnItsStepWhateverTheFrames) {
    struct Timed : Component {
        FixedCountdown cd;
        int fixedSteps = 0;
        int finishedAtStep = -1;
        void Start() override { cd.Start(1.0f, world().time().fixedDeltaTime); }
        void FixedUpdate() override {
            ++fixedSteps;
            if (cd.Tick()) finishedAtStep = fixedSteps;
        }
    };
    // A 0.1 s frame covers five 0.02 s steps and a 0.007 s frame less than one, yet the finish
    // must fall on step 50 each time.
    for (float frame : {1.0f / 60, 1.0f / 30, 0.1f, 0.007f}) {
        SCOPED_TRACE(frame);
        World world;
        auto* t = world.CreateObject("powerup")->AddComponent<Timed>();
        while (t->finishedAtStep < 0 && world.time().frameCount < 10000) world.Frame(frame);
        EXPECT_EQ(t->finishedAtStep, 50);
    }
}
