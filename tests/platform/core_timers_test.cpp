/*
 * Schedules named delayed calls and coroutines on a bare component, steps a world in frames of
 * 1/60 s, and checks when the work runs, pauses, repeats or is dropped. A test schedules first,
 * moves time on with RunFor, then reads a counter or a list of steps that the callables wrote
 * through captured references. Timed calls and routines share the world's clock but differ in two
 * ways: a routine runs up to its first wait inside StartCoroutine, and hiding the object ends a
 * routine but not a timed call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
struct Host : Component {};

void RunFor(World& w, float seconds) {
    // Half a frame is added before the cast so the count rounds to the nearest frame: 1.01 s gives
    // 60.6 + 0.5, so 61 frames. A bare cast could lose a frame when the float product lands just
    // under a whole number.
    int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) w.Frame(kFrame);
}
} // namespace

TEST(TimedCalls, FireAfterTheirDelayInScaledTime) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    int fired = 0;
    host->Invoke("Ping", 0.5f, [&] { ++fired; });
    RunFor(world, 0.45f);
    EXPECT_EQ(fired, 0);
    // 27 frames have passed; 6 more make 33, or 0.55 s, which is past the 0.5 s delay.
    RunFor(world, 0.1f);
    EXPECT_EQ(fired, 1);
    RunFor(world, 1.0f);
    EXPECT_EQ(fired, 1);
}

TEST(TimedCalls, FrozenAtTimeScaleZero) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    int fired = 0;
    host->Invoke("Ping", 0.5f, [&] { ++fired; });
    RunFor(world, 0.25f);
    world.time().timeScale = 0;
    RunFor(world, 10.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    world.time().timeScale = 1;
    // The 0.25 s counted before the pause must be kept: 18 more frames reach 0.55 s, while a timer
    // that started over would still be waiting.
    RunFor(world, 0.3f);
    EXPECT_EQ(fired, 1);
}

TEST(TimedCalls, SameNameTwiceRunsBoth) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    std::vector<int> order;
    host->Invoke("Show", 0.2f, [&] { order.push_back(1); });
    // Scheduled second but due first, so due time decides the order, and reusing a name does not
    // replace the earlier call.
    host->Invoke("Show", 0.1f, [&] { order.push_back(2); });
    RunFor(world, 0.5f);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(TimedCalls, CancelByNameOrAll) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    int a = 0, b = 0;
    host->Invoke("A", 0.1f, [&] { ++a; });
    host->Invoke("A", 0.2f, [&] { ++a; });
    host->Invoke("B", 0.1f, [&] { ++b; });
    host->CancelInvoke("A");
    EXPECT_FALSE(host->IsInvoking("A"));
    EXPECT_TRUE(host->IsInvoking("B"));
    RunFor(world, 0.5f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    host->InvokeRepeating("R", 0.1f, 0.1f, [&] { ++a; });
    // Without a name this drops whatever is pending, repeating calls included, so the count stays
    // at 0.
    host->CancelInvoke();
    RunFor(world, 0.5f);
    EXPECT_EQ(a, 0);
}

TEST(TimedCalls, RepeatingKeepsItsRate) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    int ticks = 0;
    host->InvokeRepeating("Tick", 0.0f, 0.25f, [&] { ++ticks; });
    // 61 frames reach about 1.017 s, one frame past the fifth tick, which leaves room for float
    // error in the summed time.
    RunFor(world, 1.01f);
    EXPECT_EQ(ticks, 5);  // 0, 0.25, 0.5, 0.75, 1.0
}

TEST(TimedCalls, KeepRunningWhileTheObjectIsHiddenAndDieWithIt) {
    World world;
    GameObject* obj = world.CreateObject("h");
    auto* host = obj->AddComponent<Host>();
    int fired = 0;
    host->Invoke("A", 0.1f, [&] { ++fired; });
    host->Invoke("B", 0.5f, [&] { ++fired; });
    obj->SetActive(false);
    RunFor(world, 0.2f);
    EXPECT_EQ(fired, 1);
    // "B" is due at 0.5 s and only 0.2 s have run, so it is still pending here and must go with
    // its object.
    world.Destroy(obj);
    RunFor(world, 1.0f);
    EXPECT_EQ(fired, 1);
}

TEST(Routines, WaitScaledRealtimeFramesAndConditions) {
    std::vector<std::string> steps;
    bool gate = false;
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    // A coroutine lambda reads its captures through the closure object, not from the coroutine
    // frame, so child and body must stay alive for as long as their routines can resume.
    auto child = [&]() -> Routine {
        steps.push_back("child");
        co_await NextFrame();
        steps.push_back("child-done");
    };
    auto body = [&]() -> Routine {
        steps.push_back("begin");
        co_await WaitForSeconds(0.5f);
        steps.push_back("half");
        co_await WaitUntil([&] { return gate; });
        steps.push_back("gate");
        co_await child();
        steps.push_back("after-child");
        co_await WaitForSecondsRealtime(1.0f);
        steps.push_back("end");
    };
    host->StartCoroutine(body());
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
    RunFor(world, 0.6f);
    EXPECT_EQ(steps.back(), "half");
    RunFor(world, 0.5f);
    EXPECT_EQ(steps.back(), "half");
    gate = true;
    world.Frame(kFrame);
    // One frame sees the gate open, logs "gate" and goes straight on into the child up to its
    // NextFrame. The next frame ends the child and resumes the parent at once, without costing
    // another frame.
    EXPECT_EQ(steps.back(), "child");
    world.Frame(kFrame);
    EXPECT_EQ(steps.back(), "after-child");
    world.time().timeScale = 0;  // realtime waits ignore the pause
    RunFor(world, 1.05f);
    EXPECT_EQ(steps.back(), "end");
}

TEST(Routines, PausedScaledWaitStandsStill) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    bool done = false;
    auto body = [&]() -> Routine {
        co_await WaitForSeconds(0.2f);
        done = true;
    };
    host->StartCoroutine(body());
    world.time().timeScale = 0;
    RunFor(world, 2.0f);
    EXPECT_FALSE(done);
    world.time().timeScale = 1;
    RunFor(world, 0.25f);
    EXPECT_TRUE(done);
}

TEST(Routines, EndWhenTheirObjectIsHiddenOrStopped) {
    int ticks = 0;
    int destroyed = 0;
    World world;
    GameObject* obj = world.CreateObject("h");
    auto* host = obj->AddComponent<Host>();
    struct Guard {
        int* destroyed;
        // Runs when the coroutine frame is destroyed, which is how the test sees an endless loop
        // being torn down while it is suspended.
        ~Guard() { ++*destroyed; }
    };
    auto loop = [&]() -> Routine {
        Guard g{&destroyed};
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    host->StartCoroutine(loop());
    RunFor(world, 0.1f);
    int seen = ticks;
    obj->SetActive(false);
    EXPECT_EQ(destroyed, 1);  // locals destroyed with the routine
    RunFor(world, 0.1f);
    EXPECT_EQ(ticks, seen);
    obj->SetActive(true);
    int id = host->StartCoroutine(loop());
    EXPECT_NE(id, 0);
    host->StopCoroutine(id);
    EXPECT_EQ(destroyed, 2);
}

TEST(TimedCalls, RepeatingCallKeepsItsStateAcrossRunsAndMayCancelItself) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    std::vector<int> seen;
    // State captured by the callable must survive each run (the callable is reused, not rebuilt),
    // including runs that schedule enough other calls to move the timer list.
    host->InvokeRepeating("Tick", 0.1f, 0.1f, [&, n = 0]() mutable {
        seen.push_back(++n);
        // Due long after the test's one second, so these calls only fill the list: three ticks
        // leave 120 of them pending.
        for (int k = 0; k < 40; ++k) host->Invoke("Filler", 5.0f, [] {});
        if (n == 3) host->CancelInvoke("Tick");
    });
    RunFor(world, 1.0f);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(host->IsInvoking("Tick"));
    EXPECT_TRUE(host->IsInvoking("Filler"));
}

TEST(TimedCalls, ACallMayScheduleItsSuccessorUnderItsOwnName) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    int fired = 0;
    // The callable refers to itself by reference, so this variable must outlive the runs that
    // reschedule it.
    std::function<void()> next = [&] {
        ++fired;
        host->Invoke("ALongerNameThanFitsInPlace", 0.1f, next);
    };
    host->Invoke("ALongerNameThanFitsInPlace", 0.1f, next);
    RunFor(world, 1.05f);
    // Ten delays of 0.1 s end at about 1.0 s and the eleventh would end near 1.1 s, so one call is
    // still pending at 1.05 s.
    EXPECT_EQ(fired, 10);
    EXPECT_TRUE(host->IsInvoking("ALongerNameThanFitsInPlace"));
    host->CancelInvoke("ALongerNameThanFitsInPlace");
    RunFor(world, 1.0f);
    EXPECT_EQ(fired, 10);
}
