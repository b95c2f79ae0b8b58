/*
 * Exercises the core utilities and scene objects one small behaviour at a time: random draws,
 * rounding, transforms, name lookup, calendar times, the device id and the ring queue. Random
 * keeps its generator in static state, so both random tests seed it before drawing. Transform
 * tests build their own World and use the raw pointers taken from it only while it is in scope.
 * The cache test reads poses first, changes one link of a parent chain, then compares what the
 * transforms report with matrices multiplied afresh from the local poses.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "platform/core/Clock.h"
#include "platform/core/DeviceId.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/RingQueue.h"
#include "platform/core/World.h"

using namespace engine;

// The int overload leaves out its upper bound, so Range(-1, 2) may give -1, 0 or 1. With 3000
// draws, about a thousand for each if even, a missing value points to a broken range and not to
// bad luck.
TEST(Random, IntegerDrawsExcludeTheMaximum) {
    Random::Seed(7);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) seen[Random::Range(-1, 2)]++;
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(2), 0u);
    // An empty range has no value to draw, and an inverted one is treated the same way: both hand
    // back the minimum, here 5.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(Random, FloatDrawsStayInsideTheClosedRangeAndReplayBySeed) {
    Random::Seed(99);
    std::vector<float> a;
    for (int i = 0; i < 100; ++i) {
        float v = Random::Range(1.5f, 2.5f);
        EXPECT_GE(v, 1.5f);
        EXPECT_LE(v, 2.5f);
        a.push_back(v);
    }
    // Reseeding with the same value has to restart the whole sequence, so the second hundred draws
    // match the stored ones exactly and need no tolerance.
    Random::Seed(99);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(1.5f, 2.5f), a[static_cast<size_t>(i)]);
}

// A tie goes to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 also gives 2, where rounding
// away from zero would give 1, 2 and 3.
TEST(Mathf, HalvesRoundToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}, {99.5f, 100}};
    for (const Case& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

// Angles set outside one turn come back inside it: -90 reads as 270, 450 as 90 and -10 as 350.
TEST(Transform, EulerAnglesReadBackNormalised) {
    World world;
    Transform* t = world.CreateObject("o")->transform();
    struct Case {
        vec3 set, expect;
    } cases[] = {{{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{0, 450, 0}, {0, 90, 0}}, {{-30, 0, -10}, {330, 0, 350}}};
    for (const Case& c : cases) {
        t->SetLocalEulerAngles(c.set);
        vec3 e = t->localEulerAngles();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.expect[i], 1e-3f) << "axis " << i;
    }
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    World world;
    Transform* a = world.CreateObject("a")->transform();
    Transform* b = world.CreateObject("b")->transform();
    a->SetPosition({10, 0, 0});
    a->SetEulerAngles({0, 90, 0});
    a->SetLocalScale({2, 2, 2});
    b->SetPosition({10, 0, 5});
    // Passing true keeps the world pose, so the local values must be rewritten: a's scale of 2
    // forces b's local scale to 0.5, which brings the world scale back to 1.
    b->SetParent(a, true);
    EXPECT_NEAR(glm::distance(b->position(), vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(b->lossyScale().x, 1.0f, 1e-4f);
    // +z in the world is -x in a's frame after a quarter turn about y, at half scale.
    EXPECT_NEAR(b->localPosition().x, -2.5f, 1e-4f);
    // Passing false keeps the local values instead, so the old local x of -2.5 now counts from the
    // world origin.
    b->SetParent(nullptr, false);
    EXPECT_NEAR(b->position().x, -2.5f, 1e-4f);
}

namespace {

// The world pose recomputed from the local poses up the chain, with no cache involved.
mat4 FreshWorld(const Transform* t) {
    mat4 m(1.0f);
    // Walking from t to the root, each parent's matrix goes on the left, so a leaf ends as root *
    // middle * leaf. Swapping the factors would apply the transforms in the wrong order.
    for (; t; t = t->parent()) m = t->LocalMatrix() * m;
    return m;
}

} // namespace

TEST(Transform, CachedWorldPoseFollowsEveryChangeUpTheChain) {
    // Each case changes one object of a three-deep chain after every pose below was read (and
    // so cached): the grandchild must see the change through its parents.
    struct Case {
        const char* what;
        int who;  // 0 root, 1 middle, 2 leaf
        std::function<void(Transform*, Transform*)> change;  // (object, another root)
    } cases[] = {
        {"local position of the root", 0, [](Transform* t, Transform*) { t->SetLocalPosition({3, 1, -2}); }},
        {"world position of the middle", 1, [](Transform* t, Transform*) { t->SetPosition({-4, 0, 9}); }},
        {"local rotation of the root", 0, [](Transform* t, Transform*) { t->SetLocalRotation(Mathf::EulerToQuat({0, 90, 0})); }},
        {"world rotation of the middle", 1, [](Transform* t, Transform*) { t->SetRotation(Mathf::EulerToQuat({30, 0, 10})); }},
        {"Euler angles of the middle", 1, [](Transform* t, Transform*) { t->SetLocalEulerAngles({0, 0, 45}); }},
        {"scale of the root", 0, [](Transform* t, Transform*) { t->SetLocalScale({2, 3, 0.5f}); }},
        {"a translation of the middle", 1, [](Transform* t, Transform*) { t->Translate({0, 5, 0}); }},
        {"a turn of the root", 0, [](Transform* t, Transform*) { t->Rotate({0, 0, 90}); }},
        {"the middle moved under another root", 1, [](Transform* t, Transform* other) { t->SetParent(other, false); }},
        {"the middle made a root", 1, [](Transform* t, Transform*) { t->SetParent(nullptr, false); }},
        {"the leaf moved under another root, keeping its pose", 2, [](Transform* t, Transform* other) { t->SetParent(other, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        Transform* root = world.CreateObject("root")->transform();
        Transform* mid = world.CreateObject("mid", root)->transform();
        Transform* leaf = world.CreateObject("leaf", mid)->transform();
        Transform* other = world.CreateObject("other")->transform();
        root->SetLocalPosition({1, 2, 3});
        root->SetLocalEulerAngles({0, 30, 0});
        mid->SetLocalPosition({0, 0, 10});
        mid->SetLocalScale({2, 2, 2});
        leaf->SetLocalPosition({1, 0, 0});
        other->SetLocalPosition({-7, 0, 0});
        other->SetLocalEulerAngles({0, 0, 20});
        // These reads matter as much as their values: they fill the caches before the change, so a
        // cache that is not invalidated shows up below as a stale pose.
        vec3 leafBefore = leaf->position();
        (void)leaf->rotation();
        (void)leaf->lossyScale();
        (void)mid->LocalToWorldMatrix();
        Transform* chain[] = {root, mid, leaf};
        c.change(chain[c.who], other);
        for (Transform* t : {root, mid, leaf}) {
            SCOPED_TRACE(t->gameObject()->name());
            mat4 fresh = FreshWorld(t);
            mat4 cached = t->LocalToWorldMatrix();
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row) EXPECT_NEAR(cached[col][row], fresh[col][row], 1e-4f);
            // glm matrices are column-major: column 3 holds the translation and column 0 the image
            // of the x axis, whose length is the x scale.
            EXPECT_NEAR(glm::distance(t->position(), vec3(fresh[3])), 0.0f, 1e-4f);
            vec3 x = t->rotation() * vec3(1, 0, 0);
            vec3 freshX = glm::normalize(vec3(fresh[0]));
            EXPECT_NEAR(glm::distance(x, freshX), 0.0f, 1e-4f);
            EXPECT_NEAR(t->lossyScale().x, glm::length(vec3(fresh[0])), 1e-4f);
        }
        // Only this case reparents with the pose kept, so only here must the leaf stay where it
        // was although its parent is now a different object.
        if (c.who == 2) EXPECT_NEAR(glm::distance(leaf->position(), leafBefore), 0.0f, 1e-4f) << "the pose was kept";
    }
}

TEST(Transform, ASiblingsChangeLeavesTheOthersCachedPoseAlone) {
    World world;
    Transform* root = world.CreateObject("root")->transform();
    Transform* a = world.CreateObject("a", root)->transform();
    Transform* b = world.CreateObject("b", root)->transform();
    Transform* bChild = world.CreateObject("bChild", b)->transform();
    root->SetLocalPosition({0, 0, 5});
    a->SetLocalPosition({1, 0, 0});
    b->SetLocalPosition({-1, 0, 0});
    bChild->SetLocalPosition({0, 1, 0});
    // The offsets add up along the chain: (0, 0, 5) + (-1, 0, 0) + (0, 1, 0). Small whole numbers
    // and no rotation make exact comparison possible.
    EXPECT_EQ(bChild->position(), vec3(-1, 1, 5));
    a->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(a->position(), vec3(2, 0, 5));
    EXPECT_EQ(bChild->position(), vec3(-1, 1, 5));
    root->Translate({0, 0, -5});
    EXPECT_EQ(bChild->position(), vec3(-1, 1, 0));
    EXPECT_EQ(a->position(), vec3(2, 0, 0));
}

TEST(Transform, FindsChildrenByNamePathAndDepthFirst) {
    World world;
    Transform* root = world.CreateObject("Canvas")->transform();
    Transform* page = world.CreateObject("Page", root)->transform();
    Transform* first = world.CreateObject("Label", page)->transform();
    world.CreateObject("Label", root);  // a shallower one later in order
    world.CreateObject("Button", page);
    EXPECT_EQ(root->Find("Page/Button")->gameObject()->name(), "Button");
    EXPECT_EQ(root->Find("Page/Nope"), nullptr);
    // Page was created first, so its Label is reached before the Label directly under Canvas; a
    // breadth-first search would give the other one.
    EXPECT_EQ(root->FindDeep("Label"), first);  // depth first in child order
    // A search from the world starts with the name of a root object, so Canvas is part of this
    // path but not of the ones above.
    EXPECT_EQ(world.Find("Canvas/Page/Label")->transform(), first);
    page->gameObject()->SetActive(false);
    EXPECT_FALSE(first->gameObject()->activeInHierarchy());
    EXPECT_TRUE(first->gameObject()->activeSelf());
}

TEST(DateTime, CalendarArithmeticAndParsing) {
    auto t = DateTime::ParseIso("2024-02-28T23:59:30");
    ASSERT_TRUE(t);
    // Thirty seconds before midnight plus sixty lands at 00:00:30, on the 29th because 2024 is a
    // leap year; one more day crosses into March.
    DateTime next = t->AddSeconds(60);
    EXPECT_EQ(next.ToIso(), "2024-02-29T00:00:30");
    EXPECT_EQ(next.AddDays(1).ToIso(), "2024-03-01T00:00:30");
    EXPECT_EQ(DateTime::ParseIso("2026-12-23T04:00:00")->DayOfWeek(), 3);  // a Wednesday
    EXPECT_EQ(DateTime::FromTotalSeconds(t->TotalSeconds()), *t);
    // Rejected in turn: empty text, a day February lacks, month 13, hour 24, a wrong separator,
    // and text of the right length and punctuation with letters for digits.
    for (const char* bad : {"", "2024-02-30T00:00:00", "2024-13-01T00:00:00", "2024-01-01T24:00:00", "2024-01-01X00:00:00", "abcd-ef-ghTij:kl:mn"})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
}

TEST(DeviceId, MadeOnceAndKeptInTheDataFolder) {
    std::string dir = Paths::MakeTempDir("ld-devid");
    std::string id = DeviceId::Get(dir);
    EXPECT_EQ(id.size(), static_cast<size_t>(DeviceId::kLength));
    EXPECT_EQ(DeviceId::Get(dir), id);
    std::string other = Paths::MakeTempDir("ld-devid");
    EXPECT_NE(DeviceId::Get(other), id);
}

TEST(RingQueue, KeepsFirstInFirstOutAcrossWrapAndGrowth) {
    RingQueue<int> q;
    std::deque<int> expect;
    int next = 0;
    // A delay line that wraps many times, then grows while wrapped (head mid-ring), then drains.
    for (int step = 0; step < 200; ++step) {
        q.push_back(next);
        expect.push_back(next++);
        // The queue settles at ten entries: 200 pushes and 190 pops leave 190 to 199, and the next
        // fifty pushes raise that to sixty, ending at 249.
        if (q.size() > 10) {
            ASSERT_EQ(q.front(), expect.front());
            q.pop_front();
            expect.pop_front();
        }
    }
    for (int k = 0; k < 50; ++k) {
        q.push_back(next);
        expect.push_back(next++);
    }
    ASSERT_EQ(q.size(), expect.size());
    for (size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(q[i], expect[i]);
    while (!q.empty()) {
        ASSERT_EQ(q.front(), expect.front());
        q.pop_front();
        expect.pop_front();
    }
    q.push_back(7);
    q.clear();
    EXPECT_TRUE(q.empty());
}
