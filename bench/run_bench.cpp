// The run at full length: ten simulated minutes of the built-in player, headless at 60 Hz.
// Reports simulated seconds per wall second, where the time goes (the Bullet step, the frame's
// UI and render phases, the game logic), the cost per frame in the first and the tenth minute,
// and heap allocations per frame in the tenth minute (the pool is built by then, so a steady
// frame should allocate nothing). A second benchmark times building the whole segment pool.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "run/AutoPlayer.h"
#include "run/CreatePoolTerrains.h"
#include "run/MainGameScene.h"
#include "run/RunStats.h"
#include "run/RunTuning.h"
#include "run/SegmentLibrary.h"
#include "state/Modules.h"

namespace {

// Counts heap allocations while `counting` is set (only inside the measured minute).
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

} // namespace

void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void BM_AutoplayTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        std::string dir = engine::Paths::MakeTempDir("run-bench");
        GameAppOptions opts;
        opts.dataDir = dir;
        opts.headless = true;
        opts.offline = true;
        opts.seed = 1;
        opts.now = engine::DateTime{2024, 5, 1, 10, 0, 0};
        double bullet = 0, late = 0, total = 0, firstMinute = 0, secondMinute = 0, tenthMinute = 0;
        long tenthAllocs = 0;
        {
            GameApp game(opts);
            engine::World& w = game.world();
            // Timers around the Bullet step and around the end-of-frame phases (UI, render).
            Clock::time_point t0, t1;
            w.AddPhaseHook(engine::FramePhase::PhysicsStep, [&] { t0 = Clock::now(); });
            engine::PhysicsWorld::Attach(w);
            w.AddPhaseHook(engine::FramePhase::PhysicsStep, [&] { bullet += Seconds(Clock::now() - t0); });
            w.AddPhaseHook(engine::FramePhase::EndFrame, [&] { t1 = Clock::now(); });
            w.AddPhaseHook(engine::FramePhase::Render, [&] { late += Seconds(Clock::now() - t1); });
            game.Boot("StartScene");
            w.RegisterScene("LoadingScene", BuildLoadingScene);
            w.RegisterScene("MainGame", BuildMainGameScene);
            Modules::gameGuide = "NO";
            engine::GameObject* driver = w.CreateObject("Driver");
            driver->DontDestroyOnLoad();
            driver->AddComponent<RunStats>();
            driver->AddComponent<AutoPlayer>();
            for (int minute = 0; minute < 10; ++minute) {
                if (minute == 9) {
                    allocations = 0;
                    counting = true;
                }
                auto start = Clock::now();
                for (int f = 0; f < 3600; ++f) w.Frame(1.0f / 60.0f);
                double s = Seconds(Clock::now() - start);
                counting = false;
                total += s;
                if (minute == 0) firstMinute = s;
                if (minute == 1) secondMinute = s;
                if (minute == 9) {
                    tenthMinute = s;
                    tenthAllocs = allocations.load();
                }
            }
            RunStats* stats = RunStats::Current();
            state.counters["crashes"] = stats ? static_cast<double>(stats->crashes) : 0;
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        state.SetIterationTime(total);
        state.counters["sim_per_wall"] = 600.0 / total;
        state.counters["bullet_pct"] = 100.0 * bullet / total;
        state.counters["ui_render_pct"] = 100.0 * late / total;
        state.counters["logic_pct"] = 100.0 * (total - bullet - late) / total;
        // The first minute also loads the scenes and builds the pool; the second is the first
        // one of plain running.
        state.counters["us_frame_min1"] = firstMinute / 3600 * 1e6;
        state.counters["us_frame_min2"] = secondMinute / 3600 * 1e6;
        state.counters["us_frame_min10"] = tenthMinute / 3600 * 1e6;
        state.counters["allocs_frame_min10"] = tenthAllocs / 3600.0;
    }
}
BENCHMARK(BM_AutoplayTenMinutes)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

static void BM_BuildWholePool(benchmark::State& state) {
    std::string content = engine::Paths::DefaultContentDir();
    const SegmentLibrary& lib = SegmentLibrary::Shared(content);
    RunTuning tuning = RunTuning::Shared(content);
    for (auto _ : state) {
        engine::World w;
        w.services().contentDir = content;
        engine::PhysicsWorld::Attach(w);
        auto* pool = w.CreateObject("PoolTerrains")->AddComponent<CreatePoolTerrains>();
        pool->SetLibrary(lib);
        pool->tuning = tuning;
        pool->CallStart();
        pool->BuildAll();
        benchmark::DoNotOptimize(pool->runTime);
        state.counters["segments"] = pool->runTime;
        Modules::poolTerrains = nullptr;
    }
}
BENCHMARK(BM_BuildWholePool)->Unit(benchmark::kMillisecond);
