/*
 * Runs a fence light in a small world and checks the order of its colours, how long each one
 * holds, and what happens when a material is missing. A rig builds a light with two renderers, and
 * the tests step it frame by frame until the first renderer's material changes. The light picks
 * its first colour during the first frame, so each test runs one frame before it starts timing or
 * counting changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "run/ChangeLightFence.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.f;

struct FenceRig {
    World world;
    MaterialPtr red = MakeMaterial({1, 0, 0, 1}, "red");
    MaterialPtr green = MakeMaterial({0, 1, 0, 1}, "green");
    MaterialPtr yellow = MakeMaterial({1, 1, 0, 1}, "yellow");
    ChangeLightFence* fence = nullptr;
    std::vector<MeshRenderer*> bulbs;

    // The fixed seed makes the drawn hold times repeat from run to run. Both bulbs begin green, so
    // the switch to red on the first frame can be seen.
    explicit FenceRig(bool withYellow, vec2 timeChange = {5, 10}) {
        Random::Seed(3);
        GameObject* post = world.CreateObject("FenceLight");
        bulbs.push_back(post->AddComponent<MeshRenderer>(Meshes::Sphere(), green));
        // A child of the post, so the tests also cover a renderer that is not on the light's own
        // object.
        GameObject* child = world.CreateObject("Bulb2", post->transform());
        bulbs.push_back(child->AddComponent<MeshRenderer>(Meshes::Sphere(), green));
        fence = post->AddComponent<ChangeLightFence>();
        fence->lightRed = red;
        fence->lightGreen = green;
        if (withYellow) fence->lightYellow = yellow;
        fence->timeChange = timeChange;
    }
    // Runs until the colour changes; returns the seconds it took (or -1 after `limit`).
    float UntilChange(float limit = 30) {
        MaterialPtr before = bulbs[0]->material;
        // Time is counted in whole frames, so a result can differ from the drawn time by a frame
        // or so; the callers' bounds allow for that.
        for (float t = kFrame; t <= limit; t += kFrame) {
            world.Frame(kFrame);
            if (bulbs[0]->material != before) return t;
        }
        return -1;
    }
};

} // namespace

TEST(FenceLights, CycleRedGreenYellowWhenYellowExists) {
    FenceRig rig(true);
    rig.world.Frame(kFrame);
    EXPECT_EQ(rig.bulbs[0]->material, rig.red);  // starts red
    std::vector<MaterialPtr> seen;
    // Six changes make two full cycles. The opening red came before the first wait, so the list
    // begins with green.
    for (int i = 0; i < 6; ++i) {
        float wait = rig.UntilChange();
        ASSERT_GE(wait, 5.0f - kFrame);
        ASSERT_LE(wait, 10.0f + 2 * kFrame);
        seen.push_back(rig.bulbs[0]->material);
        EXPECT_EQ(rig.bulbs[1]->material, rig.bulbs[0]->material);  // every renderer of the light
    }
    EXPECT_EQ(seen, (std::vector<MaterialPtr>{rig.green, rig.yellow, rig.red, rig.green, rig.yellow, rig.red}));
}

TEST(FenceLights, AlternateRedAndGreenWithoutYellow) {
    FenceRig rig(false, {0.5f, 1.0f});
    rig.world.Frame(kFrame);
    std::vector<ChangeLightFence::LightColor> seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_GT(rig.UntilChange(), 0);
        seen.push_back(rig.fence->current());
    }
    using C = ChangeLightFence::LightColor;
    EXPECT_EQ(seen, (std::vector<C>{C::Green, C::Red, C::Green, C::Red}));
}

TEST(FenceLights, HoldsEachColourForADrawnTimeThatVaries) {
    FenceRig rig(true, {1, 3});
    rig.world.Frame(kFrame);
    // Both start outside the 1 to 3 second range, so the first wait replaces them.
    float shortest = 100, longest = 0;
    for (int i = 0; i < 40; ++i) {
        float w = rig.UntilChange();
        ASSERT_GT(w, 0);
        shortest = std::min(shortest, w);
        longest = std::max(longest, w);
    }
    EXPECT_GE(shortest, 1.0f - kFrame);
    EXPECT_LE(longest, 3.0f + 2 * kFrame);
    EXPECT_GT(longest - shortest, 0.5f);
}

TEST(FenceLights, MissingMaterialIsReportedAndLeavesTheColour) {
    // Equal bounds fix the hold time at 0.5 s, which is 30 frames, so the frame counts below can
    // be exact.
    FenceRig rig(false, {0.5f, 0.5f});
    rig.fence->lightRed = nullptr;
    Log::SetCapture(true);
    rig.world.Frame(kFrame);
    std::string log = Log::TakeCaptured();
    EXPECT_NE(log.find("no material for the red light"), std::string::npos);
    EXPECT_EQ(rig.bulbs[0]->material, rig.green);
    // 33 frames pass the first change at about 30 with a little slack; 30 more reach 63, past the
    // second change at about 60 and well short of the third at about 90.
    for (int i = 0; i < 33; ++i) rig.world.Frame(kFrame);  // the cycle still runs: green
    EXPECT_EQ(rig.fence->current(), ChangeLightFence::LightColor::Green);
    for (int i = 0; i < 30; ++i) rig.world.Frame(kFrame);  // and red again, still without a material
    EXPECT_EQ(rig.fence->current(), ChangeLightFence::LightColor::Red);
    EXPECT_EQ(rig.bulbs[0]->material, rig.green);
    // Empties the capture buffer again, so nothing logged since the first take is left for a later
    // test.
    Log::TakeCaptured();
    Log::SetCapture(false);
}
