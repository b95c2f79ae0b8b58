// Routines and timed calls that end themselves: "wait, then close myself" is how countdowns,
// popups and toasts are written, so hiding, disabling, stopping or destroying the owner from
// inside the running code must let that code finish its step on a live frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
struct Host : Component {};

// How the running code ends itself.
enum class Ending { HideObject, DisableComponent, StopAll, StopOwnId, DestroyObject, RemoveComponent, LoadSceneNow };

// The switch has no default label, so a compiler that warns on unhandled enumerators points here
// when an Ending is added; the last return serves values outside the list.
const char* NameOf(Ending e) {
    switch (e) {
    case Ending::HideObject: return "hide object";
    case Ending::DisableComponent: return "disable component";
    case Ending::StopAll: return "stop all";
    case Ending::StopOwnId: return "stop own id";
    case Ending::DestroyObject: return "destroy object";
    case Ending::RemoveComponent: return "remove component";
    case Ending::LoadSceneNow: return "load a scene now";
    }
    return "?";
}

// A world with one host and an empty scene to load; the scene load frees the host at once.
struct Stage {
    World world;
    GameObject* obj = nullptr;
    Host* host = nullptr;
    Stage() {
        world.RegisterScene("Empty", [](World&) {});
        obj = world.CreateObject("popup");
        host = obj->AddComponent<Host>();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
};

// obj and host must be valid on entry, but the last three endings can free them, so a caller must
// not touch either afterwards.
void EndItself(Ending e, World& world, GameObject* obj, Host* host, int ownId) {
    switch (e) {
    case Ending::HideObject: obj->SetActive(false); break;
    case Ending::DisableComponent: host->SetEnabled(false); break;
    case Ending::StopAll: host->StopAllCoroutines(); break;
    case Ending::StopOwnId: host->StopCoroutine(ownId); break;
    case Ending::DestroyObject: world.Destroy(obj); break;
    case Ending::RemoveComponent: obj->RemoveComponent(host); break;
    case Ending::LoadSceneNow: world.LoadSceneImmediate("Empty"); break;
    }
}

// Lives outside the world and the routine, so it can still be written while the routine's frame is
// torn down and read once the world is gone.
struct Trace {
    int ran = 0;           // reached the ending
    bool localsLiveAfterEnding = false;
    int resumedAgain = 0;  // ran past a wait that followed the ending
    int localsGone = 0;
};

// A local of the routine whose destructor counts the teardown: one count means the frame was
// released once, two would mean twice, none a leak.
struct Guard {
    Trace* trace;
    ~Guard() { ++trace->localsGone; }
};

// The parameters are copied into the frame, so the routine never reads the host after it may
// have been freed.
Routine EndsItself(World* world, GameObject* obj, Host* host, Ending ending, bool waitFirst, bool waitAfter, const int* ownId,
                   Trace* trace) {
    Guard guard{trace};
    std::string note(64, 'x');  // on the heap: a freed frame shows under the address sanitiser
    // Without the first wait the ending runs while StartCoroutine is still on the stack; with it,
    // the ending runs inside a later world frame.
    if (waitFirst) co_await NextFrame();
    ++trace->ran;
    EndItself(ending, *world, obj, host, *ownId);
    // Both halves touch locals after the ending: the guard must not have been destroyed yet, and
    // the string must still be readable.
    trace->localsLiveAfterEnding = trace->localsGone == 0 && note.size() == 64;
    if (waitAfter) {
        co_await NextFrame();
        // Reached only if something resumes the routine after its ending, which must not happen.
        ++trace->resumedAgain;
    }
}

} // namespace

TEST(RoutineEndingItself, RunsOnToItsNextWaitOrEndAndIsNeverResumed) {
    // Seven endings with and without each wait make 28 runs, less the two where StopOwnId would
    // come before the id exists: 26.
    const Ending endings[] = {Ending::HideObject,    Ending::DisableComponent, Ending::StopAll,     Ending::StopOwnId,
                              Ending::DestroyObject, Ending::RemoveComponent,  Ending::LoadSceneNow};
    for (Ending ending : endings)
        for (bool waitFirst : {false, true})
            for (bool waitAfter : {false, true}) {
                // Its own id is only known once the start has returned.
                if (ending == Ending::StopOwnId && !waitFirst) continue;
                SCOPED_TRACE(std::string(NameOf(ending)) + (waitFirst ? ", after a wait" : ", on start") +
                             (waitAfter ? ", then waits" : ", then ends"));
                Trace trace;
                {
                    Stage stage;
                    int id = 0;
                    // The id goes in by address because it is assigned only when StartCoroutine
                    // returns; the routine reads it at its ending, which for StopOwnId comes after
                    // a wait.
                    id = stage.host->StartCoroutine(
                        EndsItself(&stage.world, stage.obj, stage.host, ending, waitFirst, waitAfter, &id, &trace));
                    stage.Run(5);
                    EXPECT_EQ(trace.ran, 1);
                    EXPECT_TRUE(trace.localsLiveAfterEnding);
                    EXPECT_EQ(trace.resumedAgain, 0);
                    EXPECT_EQ(trace.localsGone, 1);  // gone by the end of the frame it ended in
                }
                // Tearing down the world must not destroy the frame a second time.
                EXPECT_EQ(trace.localsGone, 1);
            }
}

TEST(RoutineEndingItself, AStopInsideAChildEndsTheWholeRoutineAtTheChildsNextStop) {
    for (bool childWaits : {false, true}) {
        SCOPED_TRACE(childWaits ? "the child waits after the stop" : "the child ends after the stop");
        Stage stage;
        std::vector<std::string> steps;
        int guards = 0;
        struct Counted {
            int* n;
            ~Counted() { ++*n; }
        };
        auto child = [](Host* host, bool waits, std::vector<std::string>* steps, int* guards) -> Routine {
            Counted c{guards};
            co_await NextFrame();
            // The host's routine is the parent, with the child running inside it, so this stop
            // reaches both; the running code still goes on to its next wait or its end.
            host->StopAllCoroutines();
            steps->push_back("child after stop");
            if (waits) co_await NextFrame();
            steps->push_back("child end");
        };
        // child is captured by reference, and a coroutine lambda reads captures through its
        // closure, so both lambdas must outlive the run; here they are locals that last past
        // stage.Run.
        auto parent = [&child](Host* host, bool waits, std::vector<std::string>* steps, int* guards) -> Routine {
            Counted c{guards};
            co_await child(host, waits, steps, guards);
            steps->push_back("parent after child");
            co_await NextFrame();
            steps->push_back("parent end");
        };
        stage.host->StartCoroutine(parent(stage.host, childWaits, &steps, &guards));
        stage.Run(5);
        std::vector<std::string> expected{"child after stop"};
        // A child that does not wait gets to its end, but the parent waiting on it is not resumed,
        // so the parent's steps appear in neither case.
        if (!childWaits) expected.push_back("child end");
        EXPECT_EQ(steps, expected);
        // One guard for the child's frame and one for the parent's: both are released.
        EXPECT_EQ(guards, 2);
    }
}

TEST(RoutineEndingItself, MayStartAFreshRoutineOnItsOwnHostAfterStopping) {
    Stage stage;
    std::vector<std::string> steps;
    auto fresh = [](std::vector<std::string>* steps) -> Routine {
        steps->push_back("fresh start");
        co_await NextFrame();
        steps->push_back("fresh resumed");
    };
    auto restart = [&fresh](Host* host, std::vector<std::string>* steps) -> Routine {
        co_await NextFrame();
        host->StopAllCoroutines();
        // The stop covers the routines on the host at that moment, so one started after it must
        // run on although the routine that started it is ending.
        host->StartCoroutine(fresh(steps));
        co_await NextFrame();
        steps->push_back("old resumed");
    };
    stage.host->StartCoroutine(restart(stage.host, &steps));
    stage.Run(5);
    EXPECT_EQ(steps, (std::vector<std::string>{"fresh start", "fresh resumed"}));
}

TEST(RoutineEndingItself, StoppingAnotherHostsRoutineFromInsideOneStillEndsItAtOnce) {
    Stage stage;
    Host* other = stage.world.CreateObject("other")->AddComponent<Host>();
    int otherTicks = 0, otherGone = 0;
    struct Counted {
        int* n;
        ~Counted() { ++*n; }
    };
    auto ticking = [](int* ticks, int* gone) -> Routine {
        Counted c{gone};
        for (;;) {
            co_await NextFrame();
            ++*ticks;
        }
    };
    bool goneAtOnce = false;
    auto stopper = [](Host* target, int* gone, bool* goneAtOnce) -> Routine {
        co_await NextFrame();
        // The target's routine is suspended, not running, so nothing delays its release: its guard
        // must already have counted by the next statement.
        target->StopAllCoroutines();
        *goneAtOnce = *gone == 1;
    };
    other->StartCoroutine(ticking(&otherTicks, &otherGone));
    stage.host->StartCoroutine(stopper(other, &otherGone, &goneAtOnce));
    stage.Run(5);
    EXPECT_TRUE(goneAtOnce);
    // Which host's routine is resumed first in a frame is left open: the ticker may get one tick
    // in before the stop.
    EXPECT_LE(otherTicks, 1);
}

// Timed calls run from a copy of their callable, so an ending inside one leaves its captures
// alive until it returns; the owner's other calls never fire afterwards.
TEST(TimedCallEndingItsOwner, FinishesOnLiveCapturesAndTheOwnersOtherCallsNeverFire) {
    enum class TimerEnding { CancelAll, CancelOwnName, DestroyObject, RemoveComponent, LoadSceneNow };
    struct Case {
        const char* name;
        TimerEnding ending;
    };
    const Case cases[] = {{"cancel all", TimerEnding::CancelAll},
                          {"cancel own name", TimerEnding::CancelOwnName},
                          {"destroy object", TimerEnding::DestroyObject},
                          {"remove component", TimerEnding::RemoveComponent},
                          {"load a scene now", TimerEnding::LoadSceneNow}};
    for (const Case& c : cases)
        for (bool repeating : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (repeating ? ", repeating" : ", once"));
            Stage stage;
            int runs = 0, others = 0;
            bool capturesLive = false;
            // note and ending are held by value in the callable, the rest by reference to locals
            // of this test. 64 characters go to the heap in the usual string implementations, so
            // reading note after the ending touches memory that a destroyed callable would have
            // freed.
            auto call = [&, note = std::string(64, 'x'), ending = c.ending] {
                ++runs;
                switch (ending) {
                case TimerEnding::CancelAll: stage.host->CancelInvoke(); break;
                case TimerEnding::CancelOwnName: stage.host->CancelInvoke("Close"); break;
                case TimerEnding::DestroyObject: stage.world.Destroy(stage.obj); break;
                case TimerEnding::RemoveComponent: stage.obj->RemoveComponent(stage.host); break;
                case TimerEnding::LoadSceneNow: stage.world.LoadSceneImmediate("Empty"); break;
                }
                capturesLive = note.size() == 64;
            };
            if (repeating)
                stage.host->InvokeRepeating("Close", 0.05f, 0.05f, call);
            else
                stage.host->Invoke("Close", 0.05f, call);
            // This call and the next are due after the closing one at 0.05 s and well inside the
            // 30 frames, which make 0.5 s, so they would fire if the ending left them alone.
            stage.host->Invoke("Later", 0.2f, [&] { ++others; });
            stage.host->InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++others; });
            stage.Run(30);
            // The ending has to stop the repeating form too: at 0.05 s intervals it would
            // otherwise run about ten times.
            EXPECT_EQ(runs, 1);
            EXPECT_TRUE(capturesLive);
            // Cancelling its own name leaves the owner's other calls alone.
            if (c.ending != TimerEnding::CancelOwnName) {
                EXPECT_EQ(others, 0);
            } else {
                EXPECT_GT(others, 0);
            }
        }
}
