/*
 * Checks the slow random bending of the world: four parameters each drift at a drawn rate, scaled
 * by game speed, inside their own bounds, and are passed on to the render settings. The controller
 * works in the physics step and reads its on/off setting, status and speed from shared globals,
 * which the fixture sets before a test and puts back after it. A test therefore sets the on/off
 * setting first, creates the controller with Make, and then runs frames.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "run/CurvedController.h"
#include "state/Modules.h"

using namespace engine;

namespace {

class CurvedWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // These globals outlive the test's world, so whatever is changed here would leak into
        // later tests unless TearDown restores it.
        savedBend = RenderSettings::bend;
        savedStatus = Modules::statusGame;
        savedSpeed = Modules::speedGame;
        savedCurved = Modules::curvedWorld;
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = 1.0f;
        Modules::curvedWorld = 1;
        // A fixed seed makes the drawn rates, and with them the number of redraws, the same in
        // each run.
        Random::Seed(11);
    }
    void TearDown() override {
        RenderSettings::bend = savedBend;
        Modules::statusGame = savedStatus;
        Modules::speedGame = savedSpeed;
        Modules::curvedWorld = savedCurved;
    }
    // One frame exactly one physics step long.
    void Step() { world.Frame(world.time().fixedDeltaTime); }
    // The controller with every parameter fixed at `rate` per step and bounds [lo, hi].
    CurvedController* Make(float start, float rate, float lo, float hi) {
        curved = world.CreateObject("Main Camera")->AddComponent<CurvedController>();
        curved->xBend = curved->yBend = curved->xBias = curved->yBias = start;
        // Both ends of the rate range are equal, so the random draw has only one possible result
        // and the tests can predict exact values.
        curved->speedXBend = curved->speedYBend = curved->speedXBias = curved->speedYBias = vec2(rate);
        curved->minXBend = curved->minYBend = curved->minXBias = curved->minYBias = lo;
        curved->maxXBend = curved->maxYBend = curved->maxXBias = curved->maxYBias = hi;
        return curved;
    }

    World world;
    CurvedController* curved = nullptr;
    BendSettings savedBend;
    StatusGame savedStatus{};
    float savedSpeed = 0;
    int savedCurved = 1;
};

} // namespace

TEST_F(CurvedWorld, DriftsByTheRateTimesGameSpeedAndStopsAtTheBound) {
    Modules::speedGame = 2.0f;
    // Each step adds 0.25 * 2 = 0.5, so the bound of 1 is reached exactly on the second step.
    Make(0.0f, 0.25f, -1.0f, 1.0f);
    const float expected[] = {0.5f, 1.0f, 1.0f, 1.0f};  // the third step crosses 1 and is held there
    // Landing on the bound does not end the drift: after step two the value is 1 and still
    // running. Only the third step, which would give 1.5, is cut back to 1 and stops it.
    const bool running[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Step();
        for (int p = 0; p < CurvedController::ParameterCount; ++p) {
            auto param = static_cast<CurvedController::Parameter>(p);
            EXPECT_FLOAT_EQ(curved->Value(param), expected[i]);
            EXPECT_EQ(curved->IsDrifting(param), running[i]) << p;
        }
    }
    // The renderer sees the values.
    EXPECT_FLOAT_EQ(RenderSettings::bend.curveX, 1.0f);
    EXPECT_FLOAT_EQ(RenderSettings::bend.curveY, 1.0f);
    EXPECT_FLOAT_EQ(RenderSettings::bend.biasX, 1.0f);
    EXPECT_FLOAT_EQ(RenderSettings::bend.biasY, 1.0f);
}

TEST_F(CurvedWorld, ParametersDriftIndependentlyWithinTheirRanges) {
    // The zeros are placeholders: no step runs before the separate ranges below replace them.
    CurvedController* c = Make(0.0f, 0.0f, 0.0f, 0.0f);
    c->speedXBend = {-0.01f, 0.01f};
    c->speedYBend = {-0.03f, -0.01f};
    c->speedXBias = {0.02f, 0.05f};
    c->speedYBias = {0.0f, 0.0f};
    c->minXBend = -0.2f, c->maxXBend = 0.2f;
    c->minYBend = -0.5f, c->maxYBend = 0.0f;
    c->minXBias = 0.0f, c->maxXBias = 3.0f;
    c->minYBias = c->maxYBias = 0.0f;
    // Drawn rates are multiplied by this, so xBend moves by at most 0.01 * 1.5 = 0.015 a step and
    // xBias by 0.03 to 0.075, the limits asserted in the loop.
    Modules::speedGame = 1.5f;
    float lastRate[2] = {0, 0};
    int rateChanges = 0;
    // Far more steps than needed to reach the bounds: at its slowest, xBias covers its range of 3
    // in about 100 steps.
    for (int i = 0; i < 3000; ++i) {
        Step();
        ASSERT_GE(c->xBend, -0.2f);
        ASSERT_LE(c->xBend, 0.2f);
        ASSERT_GE(c->yBend, -0.5f);
        ASSERT_LE(c->yBend, 0.0f);
        ASSERT_GE(c->xBias, 0.0f);
        ASSERT_LE(c->xBias, 3.0f);
        ASSERT_EQ(c->yBias, 0.0f);
        if (c->IsDrifting(CurvedController::XBend)) {
            float r = c->DriftRate(CurvedController::XBend);
            ASSERT_GE(r, -0.015f);
            ASSERT_LE(r, 0.015f);
            // A rate holds until the parameter stops at a bound, so a different value means a new
            // draw. The first draw counts too, since lastRate starts at 0.
            if (r != lastRate[0]) ++rateChanges;
            lastRate[0] = r;
        }
        if (c->IsDrifting(CurvedController::XBias)) {
            float r = c->DriftRate(CurvedController::XBias);
            // The small margin absorbs float rounding in the product of rate and game speed.
            ASSERT_GE(r, 0.03f - 1e-6f);
            ASSERT_LE(r, 0.075f + 1e-6f);
        }
    }
    EXPECT_GT(rateChanges, 3);  // hits its bounds and draws again, over and over
    EXPECT_FLOAT_EQ(c->yBend, -0.5f);  // only ever pulled down, so it rests on the lower bound
    EXPECT_FLOAT_EQ(c->xBias, 3.0f);
}

TEST_F(CurvedWorld, StandsStillOutsideOfPlay) {
    Make(0.3f, 0.1f, -1.0f, 1.0f);
    for (StatusGame s : {StatusGame::menu, StatusGame::start, StatusGame::pause, StatusGame::flyScene,
                         StatusGame::over, StatusGame::bonusEffect, StatusGame::stop}) {
        Modules::statusGame = s;
        for (int i = 0; i < 10; ++i) world.Frame(1 / 60.f);
        EXPECT_FLOAT_EQ(curved->xBend, 0.3f) << static_cast<int>(s);
    }
    // The starting look is shown from creation on.
    EXPECT_FLOAT_EQ(RenderSettings::bend.curveX, 0.3f);
    // Time scale 0 (the pause) runs no physics step at all.
    Modules::statusGame = StatusGame::play;
    world.time().timeScale = 0;
    for (int i = 0; i < 30; ++i) world.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(curved->xBend, 0.3f);
    world.time().timeScale = 1;
    for (int i = 0; i < 30; ++i) world.Frame(1 / 60.f);
    // Drifting resumes from where it stood, which shows that the controller was alive during the
    // still checks above.
    EXPECT_GT(curved->xBend, 0.3f);
}

TEST_F(CurvedWorld, TurnedOffBySettingLeavesTheWorldFlat) {
    // Starts from a visibly bent world, so the zeros at the end prove that the controller cleared
    // it.
    RenderSettings::bend.curveX = 1.5f;
    RenderSettings::bend.curveY = -1.0f;
    RenderSettings::bend.biasX = 4;
    // Must come before Make: the setting is read as the component is created, and it is already
    // disabled when Make returns.
    Modules::curvedWorld = 0;
    Make(0.5f, 0.1f, -1.0f, 1.0f);
    EXPECT_FALSE(curved->enabled());
    for (int i = 0; i < 60; ++i) world.Frame(1 / 60.f);
    // Its own value stays as Make set it; only the render settings are flattened.
    EXPECT_FLOAT_EQ(curved->xBend, 0.5f);
    EXPECT_EQ(RenderSettings::bend.curveX, 0.0f);
    EXPECT_EQ(RenderSettings::bend.curveY, 0.0f);
    EXPECT_EQ(RenderSettings::bend.biasX, 0.0f);
}
