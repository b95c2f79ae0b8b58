// Clip playback: sampling, wrap modes, events across big steps, cross-fades, and the player
// running inside a world's animation phase.
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

// x goes 0 -> 10 linearly over one second on the child "Bone".
AnimationClipPtr Ramp(const std::string& name, WrapMode wrap, float from = 0, float to = 10) {
    // With the default range and a length of one second, x is ten times the clip's local time, so
    // the tests can read time straight from the bone.
    auto c = std::make_shared<AnimationClip>(name, 1.0f, wrap);
    c->SetCurve("Bone", ClipProperty::PositionX, AnimationCurve::Linear({{0, from}, {1, to}}));
    return c;
}

// The pose does not change with time, so in a fade between two of these clips x depends on the
// blend weights alone.
AnimationClipPtr Hold(const std::string& name, float x, float length = 1.0f) {
    auto c = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
    c->SetCurve("Bone", ClipProperty::PositionX, AnimationCurve::Constant(x));
    return c;
}

// The bone is a child of the player's object because the clips name their target by a path from
// there. The world comes first since the members after it are created from it.
struct PlayerFixture : ::testing::Test {
    World world;
    GameObject* root = world.CreateObject("Runner");
    GameObject* bone = world.CreateObject("Bone", root->transform());
    AnimationPlayer* player = root->AddComponent<AnimationPlayer>();

    float X() const { return bone->transform()->localPosition().x; }
};

} // namespace

TEST(AnimationCurve, HermiteKeysPassThroughTheirValuesAndClampOutside) {
    AnimationCurve c = AnimationCurve::Smooth({{0, 0}, {1, 4}, {2, 1}});
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 4);
    // Outside the keys the curve keeps the value of the nearest end key: 0 before the first and 1
    // after the last.
    EXPECT_FLOAT_EQ(c.Evaluate(5), 1);
    float mid = c.Evaluate(0.5f);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 4);
    AnimationCurve stepped;
    // The last field makes the key hold its value up to the next key. At 0.99 the curve still
    // gives 1, where interpolation would be close to 0.
    stepped.AddKey(Keyframe{0, 1, 0, 0, true});
    stepped.AddKey(1, 0);
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 1);
}

TEST(AnimationCurve, LoopTangentsMatchAcrossTheWrap) {
    AnimationCurve c;
    // One full sine period, so the first and last keys have the same value and the curve can be
    // looped.
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) c.AddKey(t, std::sin(t * 2 * Mathf::PI));
    c.SmoothTangents(true);
    // The slope leaving the start equals the slope arriving at the end: no kink at the wrap.
    EXPECT_NEAR(c.keys().front().outTangent, c.keys().back().inTangent, 1e-5f);
    // Two zero tangents would also match, so this checks that the slope really follows the rising
    // sine.
    EXPECT_GT(c.keys().front().outTangent, 0);
}

TEST_F(PlayerFixture, WrapModesMapTimeIntoTheClip) {
    struct Case {
        WrapMode wrap;
        float elapsed;
        float x;
        bool playing;
    };
    // PingPong at 1.25 s is 0.25 s into the way back, at local time 0.75, hence 7.5; at 2.25 s it
    // runs forwards again, hence 2.5. Once and ClampForever both end on the last pose, but only
    // ClampForever still counts as playing.
    const Case cases[] = {
        {WrapMode::Loop, 0.25f, 2.5f, true},
        {WrapMode::Loop, 1.25f, 2.5f, true},
        {WrapMode::Loop, 3.5f, 5.0f, true},
        {WrapMode::PingPong, 1.25f, 7.5f, true},
        {WrapMode::PingPong, 2.25f, 2.5f, true},
        {WrapMode::ClampForever, 5.0f, 10.0f, true},
        {WrapMode::Once, 0.5f, 5.0f, true},
        {WrapMode::Once, 1.5f, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrap " << static_cast<int>(c.wrap) << " after " << c.elapsed);
        // Adding a clip under a name already in use replaces the old one, so each case runs with
        // its own wrap mode.
        player->AddClip(Ramp("ramp", c.wrap));
        ASSERT_TRUE(player->Play("ramp"));
        player->Step(c.elapsed);
        EXPECT_NEAR(X(), c.x, 1e-4f);
        EXPECT_EQ(player->IsPlaying("ramp"), c.playing);
    }
}

TEST_F(PlayerFixture, PlayOnceStopsAtItsEndPoseAndReportsFinished) {
    player->AddClip(Ramp("jump", WrapMode::Once));
    player->Play("jump");
    for (int i = 0; i < 30; ++i) player->Step(1 / 60.f);
    EXPECT_TRUE(player->IsPlaying("jump"));
    EXPECT_FALSE(player->HasFinished("jump"));
    // 70 steps in all are about 1.17 s, past the end of the one-second clip.
    for (int i = 0; i < 40; ++i) player->Step(1 / 60.f);
    EXPECT_FALSE(player->IsPlaying("jump"));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->HasFinished("jump"));
    EXPECT_FLOAT_EQ(X(), 10);
    // Replaying rewinds.
    player->Play("jump");
    EXPECT_FALSE(player->HasFinished("jump"));
    player->Step(0.1f);
    EXPECT_NEAR(X(), 1, 1e-4f);
}

TEST_F(PlayerFixture, SpeedScalesTimeAndNormalizedTimeCountsPasses) {
    player->AddClip(Ramp("run", WrapMode::Loop));
    (*player)["run"]->speed = 2;
    player->Play("run");
    // At speed 2, 0.125 s moves the clip on by 0.25 s, so x is 2.5.
    player->Step(0.125f);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    // This adds a full second of clip time, 1.25 s in all. The normalized time keeps the finished
    // pass in its whole part, while the local time wraps to 0.25.
    player->Step(0.5f);
    EXPECT_NEAR((*player)["run"]->normalizedTime(), 1.25f, 1e-5f);
    EXPECT_NEAR((*player)["run"]->LocalTime(), 0.25f, 1e-5f);
}

TEST_F(PlayerFixture, EventsFireOncePerPassEvenAcrossBigSteps) {
    struct Case {
        WrapMode wrap;
        std::vector<float> steps;
        int fires;
    };
    // Event at 0.5 s of a 1 s clip.
    const Case cases[] = {
        {WrapMode::Loop, {0.49f, 0.02f}, 1},
        {WrapMode::Loop, {3.2f}, 3},            // one step over three passes
        {WrapMode::Loop, {0.5f, 0.5f, 0.5f}, 2},  // landing exactly on the instant fires once
        {WrapMode::Once, {5.0f, 5.0f}, 1},
        {WrapMode::ClampForever, {0.6f, 10.0f}, 1},
        {WrapMode::PingPong, {2.0f}, 2},        // forwards pass and backwards pass
    };
    // The 3.2 s step passes the event at 0.5, 1.5 and 2.5 s. Where one step ends exactly on the
    // event and the next begins there, just one of the two may fire it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrap " << static_cast<int>(c.wrap));
        int fires = 0;
        auto clip = std::make_shared<AnimationClip>(*Ramp("e", c.wrap));
        AnimationEvent e;
        e.time = 0.5f;
        // The callback refers to this round's counter, which ends with the round. The next round
        // replaces the clip under the same name before it steps the player.
        e.callback = [&] { ++fires; };
        clip->AddEvent(e);
        player->AddClip(clip);
        player->Play("e");
        for (float s : c.steps) player->Step(s);
        EXPECT_EQ(fires, c.fires);
    }
}

TEST_F(PlayerFixture, EventsAtTheStartAndEndFireOnEveryPlay) {
    std::vector<std::string> log;
    auto clip = std::make_shared<AnimationClip>(*Ramp("roll", WrapMode::Once));
    // Events on the clip's edges are the hard cases: time starts at 0 without crossing it, and a
    // Once clip stops on the very instant of its last event.
    for (float t : {0.0f, 1.0f}) {
        AnimationEvent e;
        e.time = t;
        e.functionName = t == 0 ? "Begin" : "End";
        clip->AddEvent(e);
    }
    player->AddClip(clip);
    player->AddEventListener("Begin", [&](const AnimationEvent&) { log.push_back("begin"); });
    player->AddEventListener("End", [&](const AnimationEvent&) { log.push_back("end"); });
    for (int round = 0; round < 2; ++round) {
        player->Play("roll");
        // 100 steps are 3.3 s, well past the clip's end, so the log also shows that a stopped clip
        // sends nothing more until it is played again.
        for (int i = 0; i < 100; ++i) player->Step(1 / 30.f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST_F(PlayerFixture, CrossFadeBlendsLinearlyThenStopsTheOldClip) {
    player->AddClip(Hold("a", 0));
    player->AddClip(Hold("b", 10));
    player->Play("a");
    player->Step(0.1f);
    EXPECT_FLOAT_EQ(X(), 0);
    player->CrossFade("b", 1.0f);
    // A quarter of the one-second fade gives the new clip a weight of 0.25, so x is 0.75 * 0 +
    // 0.25 * 10 = 2.5. Both clips are playing, but the current state is already the target.
    player->Step(0.25f);
    EXPECT_NEAR(X(), 2.5f, 1e-3f);
    EXPECT_TRUE(player->IsPlaying("a"));
    EXPECT_EQ(player->CurrentState()->name(), "b");
    player->Step(0.5f);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);
    // 1.25 s have passed since the fade began, so it is over and the old clip has been stopped.
    player->Step(0.5f);
    EXPECT_NEAR(X(), 10, 1e-4f);
    EXPECT_FALSE(player->IsPlaying("a"));
    EXPECT_TRUE(player->IsPlaying("b"));
}

TEST_F(PlayerFixture, FadingTowardsAClipThatLeavesAChannelAloneReturnsItToRest) {
    // This must come before the player first poses the bone, as the position found then serves as
    // the rest pose.
    bone->transform()->SetLocalPosition({3, 0, 0});
    auto other = std::make_shared<AnimationClip>("other", 1.0f, WrapMode::Loop);
    other->SetCurve("Bone", ClipProperty::PositionY, AnimationCurve::Constant(1));
    player->AddClip(Hold("a", 10));
    player->AddClip(other);
    player->Play("a");
    player->Step(0.1f);
    player->CrossFade("other", 1.0f);
    player->Step(0.5f);
    EXPECT_NEAR(X(), 6.5f, 1e-3f);  // halfway between 10 and the rest pose 3
    // The fade is over after 1.1 s. No playing clip drives X any more, so it is back at the rest
    // value of 3, while Y has the new clip's value.
    player->Step(0.6f);
    EXPECT_NEAR(X(), 3, 1e-3f);
    EXPECT_NEAR(bone->transform()->localPosition().y, 1, 1e-3f);
}

TEST_F(PlayerFixture, RotationsBlendAsQuaternionsFromEulerCurves) {
    auto a = std::make_shared<AnimationClip>("a", 1.0f, WrapMode::Loop);
    a->SetCurve("Bone", ClipProperty::EulerY, AnimationCurve::Constant(350));
    auto b = std::make_shared<AnimationClip>("b", 1.0f, WrapMode::Loop);
    b->SetCurve("Bone", ClipProperty::EulerY, AnimationCurve::Constant(10));
    player->AddClip(a);
    player->AddClip(b);
    player->Play("a");
    player->Step(0.01f);
    player->CrossFade("b", 1.0f);
    player->Step(0.5f);
    // The short way round through 0, not through 180.
    float yaw = bone->transform()->localEulerAngles().y;
    // A yaw of zero may be read back as slightly above 0 or slightly below 360, so both ends are
    // accepted.
    EXPECT_TRUE(yaw < 1.0f || yaw > 359.0f) << yaw;
}

TEST_F(PlayerFixture, MissingClipIsLoggedAndChangesNothing) {
    player->AddClip(Ramp("run", WrapMode::Loop));
    player->Play("run");
    // The failed lookups are expected to log, so the output is captured for checking. Capture is a
    // global switch and must be turned off again for the tests that follow.
    Log::SetCapture(true);
    EXPECT_FALSE(player->Play("fly"));
    EXPECT_FALSE(player->CrossFade("fly", 0.2f));
    std::string logged = Log::TakeCaptured();
    Log::SetCapture(false);
    EXPECT_NE(logged.find("fly"), std::string::npos);
    // A name that is not found must not stop the clip already playing.
    EXPECT_TRUE(player->IsPlaying("run"));
}

TEST_F(PlayerFixture, TrackWithoutItsObjectIsSkippedAndTheRestStillPlays) {
    auto c = std::make_shared<AnimationClip>(*Ramp("r", WrapMode::Loop));
    c->SetCurve("NoSuchBone", ClipProperty::PositionX, AnimationCurve::Constant(1));
    player->AddClip(c);
    // The capture spans both Play and Step, so the message is found whichever of them looks up the
    // track's object.
    Log::SetCapture(true);
    player->Play("r");
    player->Step(0.5f);
    std::string logged = Log::TakeCaptured();
    Log::SetCapture(false);
    EXPECT_NE(logged.find("NoSuchBone"), std::string::npos);
    EXPECT_NEAR(X(), 5, 1e-4f);
}

TEST_F(PlayerFixture, FloatTrackDrivesTheActiveFlag) {
    auto c = std::make_shared<AnimationClip>("blink", 1.0f, WrapMode::Once);
    AnimationCurve on;
    // Stepped keys suit a flag: it stays 1 until 0.5 s and then drops to 0 with no values between.
    on.AddKey(Keyframe{0, 1, 0, 0, true});
    on.AddKey(Keyframe{0.5f, 0, 0, 0, true});
    on.AddKey(1, 0);
    c->SetFloatCurve("Bone", "active", on);
    player->AddClip(c);
    player->Play("blink");
    player->Step(0.2f);
    EXPECT_TRUE(bone->activeSelf());
    // Now at 0.6 s, past the key that switches the object off.
    player->Step(0.4f);
    EXPECT_FALSE(bone->activeSelf());
}

TEST_F(PlayerFixture, WorldFramesDriveThePlayerInScaledOrUnscaledTime) {
    player->AddClip(Ramp("run", WrapMode::Loop));
    player->Play("run");
    for (int i = 0; i < 5; ++i) world.Frame(0.05f);  // frames longer than 0.1 s are cut
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    world.time().timeScale = 0;
    world.Frame(0.05f);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    // The time scale is still 0, so the 0.05 s gained below can only come from real time, taking x
    // from 2.5 to 3.
    player->updateMode = AnimationUpdateMode::UnscaledTime;
    world.Frame(0.05f);
    EXPECT_NEAR(X(), 3.0f, 1e-4f);
}

TEST_F(PlayerFixture, HiddenPlayerStandsStillAndResumesWhenShown) {
    player->AddClip(Ramp("run", WrapMode::Loop));
    player->Play("run");
    world.Frame(0.1f);
    root->SetActive(false);
    world.Frame(0.1f);
    world.Frame(0.1f);
    root->SetActive(true);
    world.Frame(0.1f);
    // Of the four frames only the two with the object visible count, which makes 0.2 s. Hiding
    // keeps the player's place in the clip.
    EXPECT_NEAR((*player)["run"]->time(), 0.2f, 1e-5f);
}

TEST_F(PlayerFixture, PlayAutomaticallyStartsTheDefaultClipOnEveryShowing) {
    GameObject* banner = world.CreateObject("Banner");
    world.CreateObject("Bone", banner->transform());
    // Showing the object is what starts the default clip, so it stays hidden until the clip has
    // been assigned.
    banner->SetActive(false);
    auto* fx = banner->AddComponent<AnimationPlayer>();
    fx->clip = Ramp("TextEffect", WrapMode::Once);
    banner->SetActive(true);
    world.Frame(0.5f / 5);
    EXPECT_TRUE(fx->IsPlaying("TextEffect"));
    world.Frame(0.1f);
    banner->SetActive(false);
    // The clip had already run for some time, so a time of 0 here means that the second showing
    // started it afresh instead of resuming it.
    banner->SetActive(true);
    EXPECT_NEAR((*fx)["TextEffect"]->time(), 0, 1e-6f);
}

TEST(AnimationSystem, ClientsLeaveWithTheirObjectsAndWorldsStaySeparate) {
    auto a = std::make_unique<World>();
    GameObject* o = a->CreateObject("A");
    o->AddComponent<AnimationPlayer>();
    EXPECT_EQ(AnimationSystem::ClientCount(*a), 1);
    {
        World b;
        b.CreateObject("B")->AddComponent<AnimationPlayer>();
        b.CreateObject("C")->AddComponent<AnimationPlayer>();
        EXPECT_EQ(AnimationSystem::ClientCount(b), 2);
        b.Frame(1 / 60.f);
    }
    EXPECT_EQ(AnimationSystem::ClientCount(*a), 1);
    // A frame runs before the count is read, so that a removal finished during the frame is
    // included.
    a->Destroy(o);
    a->Frame(1 / 60.f);
    EXPECT_EQ(AnimationSystem::ClientCount(*a), 0);
    a.reset();
    // A new world starts with its own list, whatever address it gets.
    World c;
    EXPECT_EQ(AnimationSystem::ClientCount(c), 0);
    c.CreateObject("D")->AddComponent<AnimationPlayer>();
    c.Frame(1 / 60.f);
    EXPECT_EQ(AnimationSystem::ClientCount(c), 1);
}

TEST(AnimationSystem, AnEventMayHideOrDestroyOtherAnimatedObjectsMidPhase) {
    World world;
    GameObject* a = world.CreateObject("A");
    world.CreateObject("Bone", a->transform());
    GameObject* b = world.CreateObject("B");
    world.CreateObject("Bone", b->transform());
    auto* pa = a->AddComponent<AnimationPlayer>();
    auto* pb = b->AddComponent<AnimationPlayer>();
    auto clip = std::make_shared<AnimationClip>(*Ramp("r", WrapMode::Loop));
    AnimationEvent e;
    e.time = 0.1f;
    // The event fires while the animation phase is going through its clients, so b leaves the list
    // in the middle of that walk. The phase must neither lose its place nor step an object that is
    // gone.
    e.callback = [&] {
        b->SetActive(false);
        world.Destroy(b);
    };
    clip->AddEvent(e);
    pa->AddClip(clip);
    pb->AddClip(Ramp("r", WrapMode::Loop));
    pa->Play("r");
    pb->Play("r");
    // 20 frames are 0.33 s, so the looping clip passes its event at 0.1 s once and b is destroyed
    // once.
    for (int i = 0; i < 20; ++i) world.Frame(1 / 60.f);
    EXPECT_EQ(AnimationSystem::ClientCount(world), 1);
}
