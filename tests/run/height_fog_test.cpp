/*
 * Moves a runner up and down in a small world and checks what the fog component writes: the global
 * fog distances and the tint and alpha of the backdrop material. The component reads the runner
 * and the game status from global state, so the fixture sets both before a test and puts the old
 * values back afterwards. A frame has to run between a change and its check, except for
 * ResetValue, which acts at once.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "run/ChangeHeightFog.h"
#include "state/Modules.h"

using namespace engine;

namespace {

class FlightFog : public ::testing::Test {
protected:
    void SetUp() override {
        savedFog = RenderSettings::fog;
        savedStatus = Modules::statusGame;
        savedRunner = Modules::mainCharacter;
        runner = world.CreateObject("Runner");
        Modules::mainCharacter = runner;
        Modules::statusGame = StatusGame::flyScene;
        fog = world.CreateObject("Main Camera")->AddComponent<ChangeHeightFog>();
        // This grey differs from colorOrigin, so a red of 0.9 in a check has to come from the
        // component.
        fog->matBGFakeCity = MakeMaterial({0.2f, 0.2f, 0.2f, 1});
        fog->colorOrigin = {0.9f, 0.8f, 0.7f, 1};
    }
    void TearDown() override {
        RenderSettings::fog = savedFog;
        Modules::statusGame = savedStatus;
        Modules::mainCharacter = savedRunner;
    }
    void Step() { world.Frame(world.time().fixedDeltaTime); }
    World world;
    GameObject* runner = nullptr;
    ChangeHeightFog* fog = nullptr;
    FogSettings savedFog;
    StatusGame savedStatus{};
    GameObject* savedRunner = nullptr;
};

} // namespace

TEST_F(FlightFog, ClosesInAndFadesTheBackdropAsTheRunnerClimbs) {
    struct Case {
        float height, start, end, alpha;
    };
    // Up to height 50 the distances shrink in proportion: at 25 the factor is 1 - 25/50 = 0.5,
    // giving 70 * 0.5 = 35, 130 * 0.5 = 65 and alpha 0.5. At -10 the factor is 1.2, giving 84 and
    // 156, while alpha stops at 1.
    const Case cases[] = {
        {0, 70, 130, 1},
        {25, 35, 65, 0.5f},
        {40, 14, 30, 0.2f},    // the end is held at its minimum of 30
        {50, 0, 30, 0},
        {120, 0, 30, 0},       // above the ceiling: minimums, backdrop gone, never negative
        {-10, 84, 156, 1},     // below the ground line: fog further out, backdrop fully shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        runner->transform()->SetPosition({0, c.height, 0});
        Step();
        EXPECT_NEAR(RenderSettings::fog.start, c.start, 1e-4f);
        EXPECT_NEAR(RenderSettings::fog.end, c.end, 1e-4f);
        EXPECT_NEAR(fog->matBGFakeCity->color.a, c.alpha, 1e-4f);
        EXPECT_FLOAT_EQ(fog->matBGFakeCity->color.r, 0.9f);
    }
}

TEST_F(FlightFog, OnlyActsDuringTheFlightAndResetsToTheGroundLook) {
    runner->transform()->SetPosition({0, 25, 0});
    // Values the component would not produce at height 25 (it would write 35 and 65), so a start
    // still at 11 means it did not act.
    RenderSettings::fog.start = 11;
    RenderSettings::fog.end = 22;
    for (StatusGame s : {StatusGame::menu, StatusGame::play, StatusGame::pause, StatusGame::over}) {
        Modules::statusGame = s;
        Step();
        EXPECT_EQ(RenderSettings::fog.start, 11);
    }
    Modules::statusGame = StatusGame::flyScene;
    Modules::mainCharacter = nullptr;  // no runner (yet): nothing to follow, nothing breaks
    Step();
    EXPECT_EQ(RenderSettings::fog.start, 11);

    fog->ResetValue();
    EXPECT_EQ(RenderSettings::fog.start, 70);
    EXPECT_EQ(RenderSettings::fog.end, 130);
    EXPECT_EQ(fog->matBGFakeCity->color, vec4(0.9f, 0.8f, 0.7f, 1));
}
