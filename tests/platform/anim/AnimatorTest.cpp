// The animator state machine: triggers, end-of-clip transitions, state names, events to
// listeners and receivers, and real-time updates while the game is paused.
#include <gtest/gtest.h>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

// The empty path aims the curve at the animator's own object, which is why the fixture reads Y
// from the camera itself and needs no child.
AnimationClipPtr Move(const std::string& name, float length, float from, float to, WrapMode wrap = WrapMode::Once) {
    auto c = std::make_shared<AnimationClip>(name, length, wrap);
    c->SetCurve("", ClipProperty::PositionY, AnimationCurve::Linear({{0, from}, {length, to}}));
    return c;
}

// Sits on the same object as the animator and is found through its interface, so unlike a listener
// it is not registered by name.
struct CountingReceiver : Component, AnimationEventReceiver {
    std::vector<std::string> seen;
    void OnAnimationEvent(const AnimationEvent& e) override { seen.push_back(e.functionName); }
};

// The camera's menu view, its move to the run view on "TriPlay", and the run view it stays in.
struct CameraAnimatorFixture : ::testing::Test {
    World world;
    GameObject* camera = world.CreateObject("Main Camera");
    Animator* animator = camera->AddComponent<Animator>();

    // The first state added is the one the animator starts in. CameraMenu loops and has no exit
    // transition, so it stays until a trigger moves it, while CameraMove leaves by itself when its
    // clip ends.
    void SetUp() override {
        animator->AddState("CameraMenu", Move("menu", 1, 0, 0, WrapMode::Loop));
        animator->AddState("CameraMove", Move("move", 1.0f, 0, 6));
        animator->AddState("CameraMenuRun", Move("run", 0.1f, 6, 6));
        animator->AddTriggerTransition("CameraMenu", "TriPlay", "CameraMove");
        animator->AddExitTransition("CameraMove", "CameraMenuRun");
        // An empty source name makes the transition open from any other state.
        animator->AddTriggerTransition("", "TriReset", "CameraMenu");
    }
    float Y() const { return camera->transform()->localPosition().y; }
    void Run(float seconds) {
        // The small margin stops rounding in the summed t from adding a frame: Run(0.5f) gives 30
        // frames, not 31.
        for (float t = 0; t < seconds - 1e-4f; t += 1 / 60.f) world.Frame(1 / 60.f);
    }
};

} // namespace

TEST_F(CameraAnimatorFixture, TriggerStartsTheMoveAndItsEndReachesTheFinalState) {
    world.Frame(1 / 60.f);
    EXPECT_TRUE(animator->IsName("CameraMenu"));
    Run(2);
    EXPECT_TRUE(animator->IsName("CameraMenu"));
    animator->SetTrigger("TriPlay");
    world.Frame(1 / 60.f);
    EXPECT_EQ(animator->GetCurrentStateName(), "CameraMove");
    // Taking a transition uses up its trigger, so one SetTrigger cannot start the move twice.
    EXPECT_FALSE(animator->IsTriggerSet("TriPlay"));
    Run(0.5f);
    EXPECT_TRUE(animator->IsName("CameraMove"));
    // Half of a one-second move from 0 to 6 is 3. One frame is worth 0.1, so the tolerance allows
    // for one frame more or less.
    EXPECT_NEAR(Y(), 3, 0.15f);
    // With the 0.5 s before it this makes about 1.1 s, just past the end of the one-second move,
    // so the exit transition has been taken.
    Run(0.6f);
    EXPECT_TRUE(animator->IsName("CameraMenuRun"));
    EXPECT_NEAR(Y(), 6, 1e-4f);
    // The final state holds.
    Run(3);
    EXPECT_TRUE(animator->IsName("CameraMenuRun"));
    EXPECT_NEAR(Y(), 6, 1e-4f);
}

TEST_F(CameraAnimatorFixture, TriggersWaitUntilUsedAndResetClearsThem) {
    world.Frame(1 / 60.f);
    animator->SetTrigger("TriReset");  // no transition leaves CameraMenu for itself
    world.Frame(1 / 60.f);
    EXPECT_TRUE(animator->IsName("CameraMenu"));
    EXPECT_TRUE(animator->IsTriggerSet("TriReset"));
    // Left set, TriReset would still be waiting when the move begins and would send the camera
    // back to the menu.
    animator->ResetTrigger("TriReset");
    animator->SetTrigger("TriPlay");
    animator->ResetTrigger("TriPlay");
    Run(1);
    EXPECT_TRUE(animator->IsName("CameraMenu"));
    animator->SetTrigger("TriPlay");
    // Two seconds cover the one-second move and show that the run state then holds.
    Run(2);
    EXPECT_TRUE(animator->IsName("CameraMenuRun"));
    animator->SetTrigger("TriReset");
    world.Frame(1 / 60.f);
    EXPECT_TRUE(animator->IsName("CameraMenu"));
}

TEST_F(CameraAnimatorFixture, DisabledAnimatorStandsStillAndReenablingRestarts) {
    world.Frame(1 / 60.f);
    animator->SetTrigger("TriPlay");
    Run(0.3f);
    animator->SetEnabled(false);
    // Exact equality is right below: a disabled animator writes no pose, so the value must not
    // change by even a rounding error.
    float y = Y();
    Run(2);
    EXPECT_EQ(Y(), y);
    EXPECT_TRUE(animator->IsName("CameraMove"));
    // Enabling goes back to the start state within the call itself, as no frame runs before the
    // check. The half-finished move is not resumed.
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->IsName("CameraMenu"));
}

TEST_F(CameraAnimatorFixture, UnscaledAnimatorRunsWhileTheGameIsPaused) {
    world.time().timeScale = 0;
    world.Frame(1 / 60.f);
    // Triggers are still taken at time scale 0. The state changes to CameraMove, but its clip
    // gains no time and so cannot reach its exit.
    animator->SetTrigger("TriPlay");
    Run(2);
    EXPECT_TRUE(animator->IsName("CameraMove"));  // scaled time stands still
    animator->updateMode = AnimationUpdateMode::UnscaledTime;
    // The move starts from zero here, as the paused frames added nothing, so 1.2 s of real time is
    // enough to finish it.
    Run(1.2f);
    EXPECT_TRUE(animator->IsName("CameraMenuRun"));
}

TEST(Animator, ClipEventsReachListenersAndReceiversOnce) {
    World world;
    GameObject* page = world.CreateObject("PageMainGame");
    auto* receiver = page->AddComponent<CountingReceiver>();
    auto* animator = page->AddComponent<Animator>();
    auto away = std::make_shared<AnimationClip>(*Move("away", 0.5f, 0, 1));
    AnimationEvent e;
    // The event lies on the clip's last instant, where the exit to Hidden is also due. It must be
    // delivered before the state is left.
    e.time = 0.5f;
    e.functionName = "StartMainGame";
    away->AddEvent(e);
    // A state without a clip and without an exit simply waits for its trigger.
    animator->AddState("Menu", nullptr);
    animator->AddState("MenuAway", away);
    animator->AddState("Hidden", nullptr);
    animator->AddTriggerTransition("Menu", "TriPlay", "MenuAway");
    animator->AddExitTransition("MenuAway", "Hidden");
    int started = 0;
    animator->AddEventListener("StartMainGame", [&](const AnimationEvent&) { ++started; });
    world.Frame(1 / 60.f);
    animator->SetTrigger("TriPlay");
    // 120 frames are 2 s, four times the clip's length, so an event sent twice would show in the
    // counts.
    for (int i = 0; i < 120; ++i) world.Frame(1 / 60.f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(receiver->seen, std::vector<std::string>{"StartMainGame"});
    EXPECT_TRUE(animator->IsName("Hidden"));
}

TEST(Animator, CrossFadedTransitionBlendsAndReportsItself) {
    World world;
    GameObject* o = world.CreateObject("Popup");
    auto* animator = o->AddComponent<Animator>();
    animator->AddState("Closed", Move("closed", 1, 0, 0, WrapMode::Loop));
    animator->AddState("Open", Move("open", 1, 10, 10, WrapMode::Loop));
    animator->AddTriggerTransition("", "TriOpen", "Open", 0.5f);
    world.Frame(1 / 60.f);
    animator->SetTrigger("TriOpen");
    // Five frames of 0.05 s are half of the 0.5 s fade, so y is halfway between 0 and 10. The name
    // already reports the target state during the fade.
    for (int i = 0; i < 5; ++i) world.Frame(0.05f);
    EXPECT_TRUE(animator->IsName("Open"));
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_NEAR(o->transform()->localPosition().y, 5, 0.01f);
    // Six more frames bring the total to 0.55 s, just past the fade, and only the new clip's value
    // is left.
    for (int i = 0; i < 6; ++i) world.Frame(0.05f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(o->transform()->localPosition().y, 10, 1e-4f);
}

TEST(Animator, EmptyStatesPassStraightThroughTheirExits) {
    World world;
    GameObject* o = world.CreateObject("Fx");
    auto* animator = o->AddComponent<Animator>();
    animator->AddState("Entry", nullptr);
    animator->AddState("BGEffectBonusRoadShow", Move("show", 0.5f, 0, 1));
    // Entry has no clip and so no length: its exit is taken within the first frame, without a
    // frame spent in Entry.
    animator->AddExitTransition("Entry", "BGEffectBonusRoadShow");
    world.Frame(1 / 60.f);
    EXPECT_TRUE(animator->IsName("BGEffectBonusRoadShow"));
    // An unknown name makes Play return false and leaves the current state as it was.
    EXPECT_FALSE(animator->Play("NoSuchState"));
    EXPECT_TRUE(animator->IsName("BGEffectBonusRoadShow"));
}
