/*
 * Checks how a world drives its objects: the order of lifecycle calls, destruction and scene loads
 * put off to the end of a frame, fixed steps, and which component updates first. Small components
 * defined here append to a vector owned by the test or bump counters; the test changes the world,
 * runs one or more frames and compares what was recorded. Some effects, such as Awake or
 * OnDisable, happen inside the call that causes them, while others wait for World::Frame, and many
 * checks sit on one side or the other of that line.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records every lifecycle call it gets, tagged with its own name.
struct Recorder : Component {
    explicit Recorder(std::vector<std::string>* log, std::string tag = "c") : log(log), tag(std::move(tag)) {}
    std::vector<std::string>* log;
    std::string tag;
    // Calls that repeat per frame are counted instead of logged, so log.back() still names the
    // latest lifecycle change after many frames.
    int updates = 0, fixed = 0, late = 0;
    void Awake() override { log->push_back(tag + ":Awake"); }
    void OnEnable() override { log->push_back(tag + ":OnEnable"); }
    void Start() override { log->push_back(tag + ":Start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
    void OnDisable() override { log->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ":OnDestroy"); }
};

} // namespace

TEST(World, LifecycleRunsInOrderAndHiddenObjectsGetNoCalls) {
    std::vector<std::string> log;  // outlives the world, which reports to it as it closes
    World world;
    GameObject* obj = world.CreateObject("thing");
    auto* rec = obj->AddComponent<Recorder>(&log);
    // Awake and OnEnable have run inside AddComponent, while Start waits for the first frame,
    // where it joins the first Update and LateUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    world.Frame(kFrame);
    EXPECT_EQ(log.back(), "c:Start");
    EXPECT_EQ(rec->updates, 1);
    EXPECT_EQ(rec->late, 1);

    obj->SetActive(false);
    EXPECT_EQ(log.back(), "c:OnDisable");
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    EXPECT_EQ(rec->updates, 1);
    int fixedBefore = rec->fixed;
    world.Frame(kFrame);
    EXPECT_EQ(rec->fixed, fixedBefore);
    obj->SetActive(true);
    // Showing the object again brings OnEnable at once, with no second Awake or Start logged after
    // it.
    EXPECT_EQ(log.back(), "c:OnEnable");
    world.Frame(kFrame);
    EXPECT_EQ(rec->updates, 2);
}

TEST(World, AwakeWaitsUntilTheObjectIsFirstShown) {
    std::vector<std::string> log;  // outlives the world, which reports to it as it closes
    World world;
    GameObject* parent = world.CreateObject("page");
    parent->SetActive(false);
    // The child itself is not hidden; its parent's state alone holds Awake back. The parent is
    // hidden first, because adding the component to a visible object would wake it on the spot.
    GameObject* child = world.CreateObject("button", parent->transform());
    child->AddComponent<Recorder>(&log);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST(World, DestroyIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the world, which reports to it as it closes
    World world;
    GameObject* victim = world.CreateObject("victim");
    auto* rec = victim->AddComponent<Recorder>(&log, "v");
    struct Killer : Component {
        GameObject* target;
        bool sawAliveAfterDestroy = false;
        explicit Killer(GameObject* t) : target(t) {}
        void Update() override {
            if (!target) return;
            // Called from Update so that the request falls in the middle of a frame, unlike the
            // other tests, which destroy between frames.
            world().Destroy(target);
            // Both halves matter: Find already skips the marked object, yet its name can still be
            // read through the old pointer because the memory lasts until the frame ends.
            sawAliveAfterDestroy = world().Find("victim") == nullptr && target->name() == "victim";
            // The pointer dangles once the frame is over, so it is cleared here and a later Update
            // returns early.
            target = nullptr;
        }
    };
    auto* killer = world.CreateObject("killer")->AddComponent<Killer>(victim);
    world.Frame(kFrame);
    EXPECT_TRUE(killer->sawAliveAfterDestroy);  // marked, not freed, during the frame
    EXPECT_EQ(log.back(), "v:OnDestroy");
    EXPECT_EQ(world.Find("victim"), nullptr);
    (void)rec;
}

TEST(World, DestroyTakesDescendantsAndTheirTimers) {
    std::vector<std::string> log;  // outlives the world, which reports to it as it closes
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* child = world.CreateObject("child", root->transform());
    auto* rec = child->AddComponent<Recorder>(&log, "child");
    int fired = 0;
    // Due at 0.1 s, while the loop below runs 30 frames, or 0.5 s, so a timer that survived its
    // object would show up in the count.
    rec->Invoke("Later", 0.1f, [&] { ++fired; });
    world.Destroy(root);
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(world.objects().empty());
    EXPECT_EQ(log.back(), "child:OnDestroy");
}

TEST(World, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
    std::vector<std::string> log;  // outlives the world, which reports to it as it closes
    World world;
    auto* rec = world.CreateObject("o")->AddComponent<Recorder>(&log);
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    // The tolerance of one step covers rounding: 60 frame times summed as floats may land just
    // before or just after the fiftieth step.
    EXPECT_NEAR(rec->fixed, 50, 1);  // one second at 0.02 s a step
    world.time().timeScale = 0;
    int before = rec->fixed;
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    EXPECT_EQ(rec->fixed, before);
    // Scaled time is exactly zero during the pause, while unscaled time goes on; realtime waits
    // depend on that difference.
    EXPECT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_GT(world.time().unscaledDeltaTime, 0.0f);
}

TEST(World, LongFrameIsCappedSoFixedStepsDoNotSpiral) {
    std::vector<std::string> log;  // outlives the world, which reports to it as it closes
    World world;
    auto* rec = world.CreateObject("o")->AddComponent<Recorder>(&log);
    world.Frame(5.0f);
    // At 0.02 s a step, 5 s would ask for 250 steps. The limit is the capped frame time divided by
    // the step, and the extra one allows for the fraction lost in the cast.
    EXPECT_LE(rec->fixed, static_cast<int>(world.time().maximumDeltaTime / world.time().fixedDeltaTime) + 1);
}

TEST(World, ExecutionOrderDecidesWhoRunsFirst) {
    std::vector<std::string> order;
    World world;
    struct Ordered : Component {
        Ordered(std::vector<std::string>* o, std::string n, int p) : out(o), name(std::move(n)), prio(p) {}
        std::vector<std::string>* out;
        std::string name;
        int prio;
        int ExecutionOrder() const override { return prio; }
        void Update() override { out->push_back(name); }
    };
    // Created in the order late, early, middle, so running by creation order would fail; lower
    // ExecutionOrder values go first.
    world.CreateObject("a")->AddComponent<Ordered>(&order, "late", 10);
    world.CreateObject("b")->AddComponent<Ordered>(&order, "early", -10);
    world.CreateObject("c")->AddComponent<Ordered>(&order, "middle", 0);
    world.Frame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "middle", "late"}));
}

TEST(World, ComponentsThatRejoinOrArriveLateRunInExecutionThenCreationOrder) {
    // The running list is kept in order as components join it one by one (shown again,
    // enabled again, created during a frame): each frame must still run the same order a
    // full sort would give.
    std::vector<std::string> order;
    World world;
    struct Ordered : Component {
        Ordered(std::vector<std::string>* o, std::string n, int p) : out(o), name(std::move(n)), prio(p) {}
        std::vector<std::string>* out;
        std::string name;
        int prio;
        // A one-time action run from inside Update, used to change the world in the middle of a
        // frame.
        std::function<void()> once;
        int ExecutionOrder() const override { return prio; }
        void Update() override {
            out->push_back(name);
            // The member is emptied before the action runs, so it happens once, and anything the
            // action stored in it would not be wiped afterwards.
            if (once) std::exchange(once, nullptr)();
        }
    };
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    GameObject* c = world.CreateObject("c");
    auto* late = a->AddComponent<Ordered>(&order, "late10", 10);
    auto* first0 = b->AddComponent<Ordered>(&order, "first0", 0);
    auto* early = c->AddComponent<Ordered>(&order, "early-5", -5);
    // Shares order 0 with first0 on the same object, so the tie has to be settled by creation
    // order.
    auto* second0 = b->AddComponent<Ordered>(&order, "second0", 0);
    world.Frame(kFrame);
    using V = std::vector<std::string>;
    EXPECT_EQ(order, (V{"early-5", "first0", "second0", "late10"}));

    // The steps build on each other: each change starts from the state the previous one left, so
    // their order in the table matters.
    struct Step {
        const char* what;
        std::function<void()> change;
        V expect;
    } steps[] = {
        {"hidden and shown again", [&] { b->SetActive(false); }, V{"early-5", "late10"}},
        {"shown again", [&] { b->SetActive(true); }, V{"early-5", "first0", "second0", "late10"}},
        {"one disabled", [&] { first0->SetEnabled(false); }, V{"early-5", "second0", "late10"}},
        {"re-enabled after a later one was disabled",
         [&] {
             // first0 rejoins the running list after second0 but must run before it, because ties
             // go by creation and not by the time of joining.
             first0->SetEnabled(true);
             early->SetEnabled(false);
         },
         V{"first0", "second0", "late10"}},
        {"created during a frame, run from the next",
         [&] {
             early->SetEnabled(true);
             // late10 updates last, so the newcomer appears when the turn of order 0 has already
             // passed in this frame. It first runs in the next step, after first0 and second0,
             // which are older.
             late->once = [&] { world.CreateObject("d")->AddComponent<Ordered>(&order, "new0", 0); };
         },
         V{"early-5", "first0", "second0", "late10"}},
        {"the newcomer runs after the older equals", [] {}, V{"early-5", "first0", "second0", "new0", "late10"}},
    };
    (void)second0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        // Clearing after the change leaves the calls of a single frame to compare.
        order.clear();
        world.Frame(kFrame);
        EXPECT_EQ(order, s.expect);
    }
}

TEST(World, SceneLoadKeepsOnlySurvivors) {
    World world;
    int builds = 0;
    // Registering stores the builder; it runs when the scene is loaded, which is why builds ends
    // at 1 and not 2.
    world.RegisterScene("MainGame", [&](World& w) {
        ++builds;
        w.CreateObject("Track");
    });
    GameObject* hub = world.CreateObject("PluginManager");
    // Marks the object to survive the load, which otherwise clears out what the old scene held, as
    // StartOnly shows.
    hub->DontDestroyOnLoad();
    world.CreateObject("StartOnly");
    world.LoadScene("MainGame");
    EXPECT_NE(world.Find("StartOnly"), nullptr);  // deferred to the end of the frame
    world.Frame(kFrame);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(world.activeScene(), "MainGame");
    EXPECT_NE(world.Find("PluginManager"), nullptr);
    EXPECT_NE(world.Find("Track"), nullptr);
    EXPECT_EQ(world.Find("StartOnly"), nullptr);
    world.LoadScene("NoSuchScene");  // logged and ignored
    world.Frame(kFrame);
    // An unknown name must leave the current scene active instead of emptying the world for
    // nothing.
    EXPECT_EQ(world.activeScene(), "MainGame");
}

TEST(World, RemovedComponentStopsAtTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the world, which reports to it as it closes
    World world;
    GameObject* obj = world.CreateObject("o");
    auto* rec = obj->AddComponent<Recorder>(&log);
    world.Frame(kFrame);
    obj->RemoveComponent(rec);
    // Lookup stops finding the component at once, while its entry in components() is checked after
    // the next frame. From that point rec must not be used.
    EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
    world.Frame(kFrame);
    EXPECT_TRUE(obj->components().empty());
}
