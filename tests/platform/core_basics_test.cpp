#include <gtest/gtest.h>

#include <deque>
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

TEST(Random, IntegerDrawsExcludeTheMaximum) {
    Random::Seed(7);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) seen[Random::Range(-1, 2)]++;
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count(2), 0u);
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
    Random::Seed(99);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(1.5f, 2.5f), a[static_cast<size_t>(i)]);
}

TEST(Mathf, HalvesRoundToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}, {99.5f, 100}};
    for (const Case& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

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
    b->SetParent(a, true);
    EXPECT_NEAR(glm::distance(b->position(), vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(b->lossyScale().x, 1.0f, 1e-4f);
    // +z in the world is -x in a's frame after a quarter turn about y, at half scale.
    EXPECT_NEAR(b->localPosition().x, -2.5f, 1e-4f);
    b->SetParent(nullptr, false);
    EXPECT_NEAR(b->position().x, -2.5f, 1e-4f);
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
    EXPECT_EQ(root->FindDeep("Label"), first);  // depth first in child order
    EXPECT_EQ(world.Find("Canvas/Page/Label")->transform(), first);
    page->gameObject()->SetActive(false);
    EXPECT_FALSE(first->gameObject()->activeInHierarchy());
    EXPECT_TRUE(first->gameObject()->activeSelf());
}

TEST(DateTime, CalendarArithmeticAndParsing) {
    auto t = DateTime::ParseIso("2024-02-28T23:59:30");
    ASSERT_TRUE(t);
    DateTime next = t->AddSeconds(60);
    EXPECT_EQ(next.ToIso(), "2024-02-29T00:00:30");
    EXPECT_EQ(next.AddDays(1).ToIso(), "2024-03-01T00:00:30");
    EXPECT_EQ(DateTime::ParseIso("2026-12-23T04:00:00")->DayOfWeek(), 3);  // a Wednesday
    EXPECT_EQ(DateTime::FromTotalSeconds(t->TotalSeconds()), *t);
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
