/*
 * Posts calls from another thread and checks that they wait until World::Frame runs them on the
 * thread that drives the frames. The MainThread component must be in the world before the first
 * Call. Plain calls and calls with a parameter wait in separate lists, so order holds within a
 * list but not between them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/MainThread.h"

using namespace engine;

TEST(MainThread, CallsFromOtherThreadsRunOnTheMainThreadInOrder) {
    World world;
    world.CreateObject("PluginManager")->AddComponent<MainThread>();
    std::vector<int> order;
    std::thread::id mainId = std::this_thread::get_id();
    std::atomic<bool> allOnMain{true};
    std::thread t([&] {
        for (int i = 0; i < 100; ++i)
            MainThread::Call([&, i] {
                if (std::this_thread::get_id() != mainId) allOnMain = false;
                order.push_back(i);
            });
        MainThread::Call([&](std::any p) { order.push_back(std::any_cast<int>(p)); }, std::any(1000));
    });
    // Joined before the first frame, so an entry in order here would mean that a call ran on the
    // posting thread.
    t.join();
    EXPECT_TRUE(order.empty());
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
    ASSERT_EQ(order.size(), 101u);
    EXPECT_EQ(order.front(), 1000);  // the parameter list drains first
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<size_t>(i) + 1], i);
    EXPECT_TRUE(allOnMain);
}

TEST(MainThread, KeepsDrainingWhileTheGameIsPaused) {
    World world;
    world.CreateObject("PluginManager")->AddComponent<MainThread>();
    world.Frame(1.0f / 60.0f);
    world.time().timeScale = 0;
    bool ran = false;
    MainThread::Call([&] { ran = true; });
    world.Frame(1.0f / 60.0f);
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(ran);
}
