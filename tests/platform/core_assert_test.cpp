// Programmer mistakes stop a build with assertions at the line that made them, with a message
// saying what went wrong; a release build keeps its old behaviour (mostly: the call is ignored).
// This runs either way: death tests where the engine asserts, the release behaviour where not.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Leaves IsOnePerObject alone, so one object may hold several of these.
struct Host : Component {};
struct Body : Component {
    bool IsOnePerObject() const override { return true; }
};

// The flag is set inside the coroutine body, so it shows whether the routine was ever run. The
// checks rely on the call to Mark itself not running the body.
Routine Mark(bool* ran) {
    *ran = true;
    co_return;
}

// One misuse with both of its expected outcomes. EXPECT_DEATH matches the message as a regular
// expression against the error output, so part of the logged text is enough.
struct Mistake {
    const char* name;
    const char* message;        // what the assertion logs
    std::function<bool()> run;  // makes the mistake in a fresh world; true when release behaviour held
};

// Each entry builds its own World, so a mistake in one cannot disturb the next.
const Mistake kMistakes[] = {
    {"timed call without an owner", "a timed call needs an owner",
     [] {
         World world;
         bool fired = false;
         // With a delay of zero the timer would be due by the next frame, so one Frame call is
         // enough to show that it was dropped.
         world.AddTimer(nullptr, "Close", 0.0f, 0.0f, [&] { fired = true; });
         world.Frame(kFrame);
         return !fired;
     }},
    {"timed call with nothing to call", "a timed call was scheduled with nothing to call",
     [] {
         World world;
         auto* host = world.CreateObject("toast")->AddComponent<Host>();
         // The empty braces pass a callback with nothing in it. The call must leave no pending
         // entry behind, which IsInvoking confirms.
         host->Invoke("Close", 0.1f, {});
         return !host->IsInvoking("Close");
     }},
    {"routine on a hidden object", "a routine was started on a hidden object",
     [] {
         World world;
         GameObject* obj = world.CreateObject("popup");
         auto* host = obj->AddComponent<Host>();
         obj->SetActive(false);
         bool ran = false;
         // An id of 0 means that no routine was started.
         int id = host->StartCoroutine(Mark(&ran));
         obj->SetActive(true);  // showing it later does not start the dropped routine
         world.Frame(kFrame);
         return id == 0 && !ran;
     }},
    {"routine on a disabled component", "a routine was started on a hidden object or a disabled component",
     [] {
         World world;
         auto* host = world.CreateObject("popup")->AddComponent<Host>();
         host->SetEnabled(false);
         bool ran = false;
         int id = host->StartCoroutine(Mark(&ran));
         return id == 0 && !ran;
     }},
    {"routine on a destroyed component", "a routine was started on a destroyed component",
     [] {
         World world;
         GameObject* obj = world.CreateObject("popup");
         auto* host = obj->AddComponent<Host>();
         // No Frame runs between the removal and the start, so the routine is asked of a component
         // that is on its way out.
         obj->RemoveComponent(host);
         bool ran = false;
         int id = host->StartCoroutine(Mark(&ran));
         return id == 0 && !ran;
     }},
    {"second one-per-object component", "a second component of a kind an object may have only one of",
     [] {
         World world;
         GameObject* obj = world.CreateObject("runner");
         obj->AddComponent<Body>();
         obj->AddComponent<Body>();
         // Without assertions the second Body is still added, so the count is 2: the limit is
         // reported, not enforced.
         return obj->GetComponents<Body>().size() == 2;
     }},
    {"component removed through another object", "a component was removed through an object it does not belong to",
     [] {
         World world;
         auto* host = world.CreateObject("a")->AddComponent<Host>();
         GameObject* other = world.CreateObject("b");
         other->RemoveComponent(host);
         // The frame gives a delayed removal the chance to happen before the check that the
         // component is still on its own object.
         world.Frame(kFrame);
         return host->gameObject()->GetComponent<Host>() == host;
     }},
    {"object made its own descendant", "an object cannot become its own descendant",
     [] {
         World world;
         GameObject* root = world.CreateObject("root");
         GameObject* child = world.CreateObject("child", root->transform());
         // This would close a loop from root to child and back. The call is ignored, so both
         // parents stay as they were.
         root->transform()->SetParent(child->transform());
         return root->transform()->parent() == nullptr && child->transform()->parent() == root->transform();
     }},
    {"parent in another world", "an object's parent belongs to another world",
     [] {
         World menu;
         GameObject* page = menu.CreateObject("page");
         World game;
         GameObject* child = game.CreateObject("button", page->transform());
         // Read before the link is undone below, since release behaviour accepts a parent from
         // another world.
         bool parented = child->transform()->parent() == page->transform();
         child->transform()->SetParent(nullptr);  // each world closes with its own objects only
         return parented;
     }},
};

} // namespace

TEST(Assertions, ProgrammerMistakesStopAssertBuildsAndKeepTheirReleaseBehaviour) {
    // In this style the child process runs the test from the start up to the death statement,
    // which suits programs that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Mistake& m : kMistakes) {
        SCOPED_TRACE(m.name);
        if (AssertsEnabled()) {
            // The mistake is made in the child process, so the value that run returns plays no
            // part here.
            EXPECT_DEATH(m.run(), m.message);
        } else {
            // Without assertions the same function runs in this process and reports whether the
            // call was handled as expected.
            EXPECT_TRUE(m.run());
        }
    }
}

TEST(Assertions, AnEmptiedServiceSlotStopsTheNextFrame) {
    if (!AssertsEnabled()) GTEST_SKIP() << "release builds have no check here";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The World is built inside the death statement, so it lives and dies in the child process.
    // Emptying the slot is not itself the failure; the following Frame is where it is noticed.
    EXPECT_DEATH(
        {
            World world;
            world.services().renderer = nullptr;
            world.Frame(kFrame);
        },
        "the renderer slot was emptied");
    EXPECT_DEATH(
        {
            World world;
            world.services().http = nullptr;
            world.Frame(kFrame);
        },
        "the network slot was emptied");
}

// Guards against assertions that are too strict: these calls resemble the mistakes above but are
// allowed in either kind of build.
TEST(Assertions, LegalCallsNearTheMistakesDoNotAssert) {
    World world;
    GameObject* obj = world.CreateObject("popup");
    auto* host = obj->AddComponent<Host>();
    obj->AddComponent<Host>();  // kinds that allow several
    EXPECT_EQ(host->StartCoroutine(Routine{}), 0);  // an empty routine is not a mistake
    GameObject* body = world.CreateObject("runner");
    Body* first = body->AddComponent<Body>();
    body->RemoveComponent(first);
    body->AddComponent<Body>();  // the first is on its way out: a replacement is fine
    // Destroying null is accepted and does nothing that the checks here would notice.
    world.Destroy(nullptr);
    world.Frame(kFrame);
    // After the frame the removed Body is gone, and only its replacement is counted.
    EXPECT_EQ(body->GetComponents<Body>().size(), 1u);
}
