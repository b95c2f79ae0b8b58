/*
 * Drives the loading screen frame by frame, without a real pool or real waiting. The controller
 * gets its pool through callbacks, so the test decides when progress moves and watches the bar,
 * the label and the scene change follow. The animated "Loading" label is tested separately in the
 * same way.
 */
#include <gtest/gtest.h>

#include "state/LoadController.h"
#include "state/TextLoading.h"
#include "state_test_world.h"

namespace {

// Runs whole frames at 60 per second. The small tolerance keeps rounding in the summed time from
// adding a frame, so 0.1 s gives 6 frames.
void RunSeconds(engine::World& world, float seconds) {
    const float frame = 1.0f / 60.0f;
    for (float t = 0; t < seconds - 1e-4f; t += frame) world.Frame(frame);
}

} // namespace

TEST(LoadingScene, PercentLabelTruncatesTheFraction) {
    struct Case {
        float fraction;
        const char* label;
    };
    // 0.259 shows 25% and 0.999 stays at 99%, so 100% appears only when loading is full. Fractions
    // outside 0 to 1 are clamped.
    const Case cases[] = {{0.0f, "0%"}, {0.5f, "50%"}, {0.259f, "25%"}, {0.999f, "99%"}, {1.0f, "100%"}, {1.7f, "100%"}, {-1.0f, "0%"}};
    for (const Case& c : cases) EXPECT_EQ(LoadController::PercentText(c.fraction), c.label) << c.fraction;
}

TEST(LoadingScene, StartsThePoolAfterASecondAndLoadsTheNextSceneWhenFull) {
    statetest::ResetRegistry();
    engine::World world;
    bool mainLoaded = false;
    world.RegisterScene("MainGame", [&](engine::World&) { mainLoaded = true; });

    engine::GameObject* scene = world.CreateObject("Loading");
    engine::GameObject* terrains = world.CreateObject("PoolTerrains");
    auto* loader = scene->AddComponent<LoadController>();
    loader->poolTerrains = terrains;
    bool started = false;
    float progress = 0;
    std::vector<std::string> labels;
    loader->startPoolCreation = [&] { started = true; };
    loader->poolProgress = [&] { return progress; };
    // Keeps only changes, since the same label may be reported on many frames.
    loader->onProgress = [&](float, const std::string& label) {
        if (labels.empty() || labels.back() != label) labels.push_back(label);
    };

    // 0.9 s and then 1.1 s in total lie on either side of the one-second delay.
    RunSeconds(world, 0.9f);
    EXPECT_EQ(Modules::poolTerrains, terrains);
    EXPECT_FALSE(started);
    RunSeconds(world, 0.2f);
    EXPECT_TRUE(started);

    progress = 0.42f;
    RunSeconds(world, 0.1f);
    EXPECT_FLOAT_EQ(loader->fill, 0.42f);
    EXPECT_EQ(loader->percentText, "42%");
    EXPECT_FALSE(mainLoaded);

    progress = 1.0f;
    RunSeconds(world, 0.1f);
    EXPECT_TRUE(mainLoaded);
    EXPECT_EQ(world.activeScene(), "MainGame");
    EXPECT_EQ(labels, (std::vector<std::string>{"0%", "42%", "100%"}));
    // The static pointer would otherwise outlive the world that owns the object.
    Modules::poolTerrains = nullptr;
}

TEST(LoadingScene, LabelAddsADotEverySecondAfterAQuarterSecond) {
    statetest::ResetRegistry();
    engine::World world;
    auto* label = world.CreateObject("Label")->AddComponent<TextLoading>();
    std::vector<std::string> shown;
    label->onTextChanged = [&](const std::string& t) { shown.push_back(t); };
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(label->text, "Loading");
    RunSeconds(world, 0.25f);
    EXPECT_EQ(label->text, "Loading.");
    RunSeconds(world, 1.0f);
    EXPECT_EQ(label->text, "Loading..");
    // Two more seconds pass through three dots and back to none, which the full list below
    // confirms.
    RunSeconds(world, 2.0f);
    EXPECT_EQ(label->text, "Loading");
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading"}));
}
