// The run at full length: ten simulated minutes of the built-in player, headless at 60 Hz.
// Reports simulated seconds per wall second, where the time goes, as shares of the whole:
// `player_pct` the built-in player's own decisions (its look-ahead), `bullet_step_pct` Bullet's
// own step, `physics_sync_pct` copying moved transforms into Bullet and poses and events back
// out, `ui_render_pct` the frame's UI and render phases, and `game_pct` all the rest of the
// game; then the cost per frame in the first, second and tenth minute, and heap allocations per frame in the second and tenth minute (the pool is built by
// then, so a steady frame should allocate nothing). A second benchmark times building the whole
// segment pool.
//
// LANEDASH_ALLOC_SITES=1 also records where the tenth minute allocates and prints the busiest
// call stacks (symbolised with addr2line) to stderr, to find what a steady frame still builds.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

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

// Counts heap allocations while `counting` is set (only inside the measured minutes).
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// Allocation call stacks, grouped by stack, kept in a fixed table so recording never allocates.
constexpr int kSiteDepth = 14;
constexpr int kSiteSlots = 4096;
struct AllocSite {
    void* frames[kSiteDepth];
    int depth;
    long count;
};
AllocSite gSites[kSiteSlots];
int gSiteCount = 0;
std::atomic<bool> tracing{false};
thread_local bool inTrace = false;

void RecordSite() {
    if (inTrace) return;
    inTrace = true;
    void* frames[kSiteDepth + 2];
    int n = backtrace(frames, kSiteDepth + 2) - 2;  // drop RecordSite and operator new
    if (n > 0) {
        int i = 0;
        for (; i < gSiteCount; ++i)
            if (gSites[i].depth == n && std::equal(frames + 2, frames + 2 + n, gSites[i].frames)) break;
        if (i < gSiteCount) {
            ++gSites[i].count;
        } else if (gSiteCount < kSiteSlots) {
            AllocSite& s = gSites[gSiteCount++];
            std::copy(frames + 2, frames + 2 + n, s.frames);
            s.depth = n;
            s.count = 1;
        }
    }
    inTrace = false;
}

// Prints one code address as "function at file:line" through addr2line.
void PrintFrame(void* addr) {
    Dl_info info{};
    if (!dladdr(addr, &info) || !info.dli_fname) {
        std::fprintf(stderr, "    %p\n", addr);
        return;
    }
    // Return addresses point after the call: step back one byte to land on the call line.
    auto offset = reinterpret_cast<uintptr_t>(addr) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    char cmd[1200];
    std::snprintf(cmd, sizeof cmd, "addr2line -Cfip -e '%s' 0x%lx", info.dli_fname, static_cast<unsigned long>(offset));
    char line[1024];
    if (FILE* p = popen(cmd, "r")) {
        while (std::fgets(line, sizeof line, p)) std::fprintf(stderr, "    %s", line);
        pclose(p);
    }
}

void PrintSites(double frames) {
    std::sort(gSites, gSites + gSiteCount, [](const AllocSite& a, const AllocSite& b) { return a.count > b.count; });
    std::fprintf(stderr, "allocation sites of the measured minute (%d stacks):\n", gSiteCount);
    for (int i = 0; i < std::min(gSiteCount, 30); ++i) {
        std::fprintf(stderr, "  %.3f per frame (%ld):\n", gSites[i].count / frames, gSites[i].count);
        for (int f = 0; f < gSites[i].depth; ++f) PrintFrame(gSites[i].frames[f]);
    }
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The built-in player with a stopwatch around its own step, so the benchmark can tell the
// player's cost apart from the game it plays.
class TimedAutoPlayer : public AutoPlayer {
public:
    explicit TimedAutoPlayer(double* seconds) : seconds_(seconds) {}
    void Update() override {
        auto t0 = Clock::now();
        AutoPlayer::Update();
        *seconds_ += Seconds(Clock::now() - t0);
    }

private:
    double* seconds_;
};

void* Allocate(std::size_t n, std::size_t align) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        if (tracing.load(std::memory_order_relaxed)) RecordSite();
    }
    if (n == 0) n = 1;
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n);
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t n) { return Allocate(n, 0); }
void* operator new[](std::size_t n) { return Allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

static void BM_AutoplayTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        std::string dir = engine::Paths::MakeTempDir("run-bench");
        GameAppOptions opts;
        opts.dataDir = dir;
        opts.headless = true;
        opts.offline = true;
        opts.seed = 1;
        opts.now = engine::DateTime{2024, 5, 1, 10, 0, 0};
        double player = 0, late = 0, total = 0, firstMinute = 0, secondMinute = 0, tenthMinute = 0;
        long secondAllocs = 0, tenthAllocs = 0;
        engine::PhysicsWorld::StepTimes physicsAtMinute1, physicsTotal;
        bool traceSites = std::getenv("LANEDASH_ALLOC_SITES") != nullptr;
        if (traceSites) {
            void* warm[2];
            backtrace(warm, 2);  // the first call loads the unwinder, which allocates
        }
        {
            GameApp game(opts);
            engine::World& w = game.world();
            // The physics world times its own parts; a timer spans the end-of-frame phases (UI,
            // render).
            Clock::time_point t1;
            engine::PhysicsWorld::StepTimes physics;
            engine::PhysicsWorld::Attach(w).SetStepTimes(&physics);
            w.AddPhaseHook(engine::FramePhase::EndFrame, [&] { t1 = Clock::now(); });
            w.AddPhaseHook(engine::FramePhase::Render, [&] { late += Seconds(Clock::now() - t1); });
            game.Boot("StartScene");
            w.RegisterScene("LoadingScene", BuildLoadingScene);
            w.RegisterScene("MainGame", BuildMainGameScene);
            Modules::gameGuide = "NO";
            engine::GameObject* driver = w.CreateObject("Driver");
            driver->DontDestroyOnLoad();
            driver->AddComponent<RunStats>();
            driver->AddComponent<TimedAutoPlayer>(&player);
            for (int minute = 0; minute < 10; ++minute) {
                if (minute == 1) physicsAtMinute1 = physics;
                if (minute == 1 || minute == 9) {
                    allocations = 0;
                    tracing = traceSites && minute == 9;
                    counting = true;
                }
                auto start = Clock::now();
                for (int f = 0; f < 3600; ++f) w.Frame(1.0f / 60.0f);
                double s = Seconds(Clock::now() - start);
                counting = false;
                tracing = false;
                total += s;
                if (minute == 0) firstMinute = s;
                if (minute == 1) {
                    secondMinute = s;
                    secondAllocs = allocations.load();
                }
                if (minute == 9) {
                    tenthMinute = s;
                    tenthAllocs = allocations.load();
                }
            }
            if (traceSites) PrintSites(3600.0);
            physicsTotal = physics;
            engine::PhysicsWorld::Attach(w).SetStepTimes(nullptr);
            RunStats* stats = RunStats::Current();
            state.counters["crashes"] = stats ? static_cast<double>(stats->crashes) : 0;
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        state.SetIterationTime(total);
        state.counters["sim_per_wall"] = 600.0 / total;
        double bulletStep = physicsTotal.simulate;
        double physicsSync = physicsTotal.sync + physicsTotal.writeBack;
        state.counters["player_pct"] = 100.0 * player / total;
        state.counters["bullet_step_pct"] = 100.0 * bulletStep / total;
        state.counters["physics_sync_pct"] = 100.0 * physicsSync / total;
        state.counters["ui_render_pct"] = 100.0 * late / total;
        state.counters["game_pct"] = 100.0 * (total - player - bulletStep - physicsSync - late) / total;
        // Bullet's own step once the run is under way (the first minute also builds the pool).
        long steadySteps = physicsTotal.steps - physicsAtMinute1.steps;
        state.counters["us_bullet_step"] = steadySteps > 0 ? (physicsTotal.simulate - physicsAtMinute1.simulate) / steadySteps * 1e6 : 0;
        // The first minute also loads the scenes and builds the pool; the second is the first
        // one of plain running.
        state.counters["us_frame_min1"] = firstMinute / 3600 * 1e6;
        state.counters["us_frame_min2"] = secondMinute / 3600 * 1e6;
        state.counters["us_frame_min10"] = tenthMinute / 3600 * 1e6;
        state.counters["allocs_frame_min2"] = secondAllocs / 3600.0;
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
