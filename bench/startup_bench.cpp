// Start-up: from a launch to the first frame of the menu, at 60 frames a second. The launch
// waits on purpose (the loader's one second, and the segment pool built one instance per fixed
// step so the bar can fill), so the counters put the measured time next to those waits:
//   sim_s       simulated seconds until the menu shows (the launch's own waits included)
//   pool_steps  fixed steps the pool took (one instance each)
//   wall_ms     wall time the machine needed to get there
//   max_frame_ms the longest single frame on the way, after the first (shader warm-up) frame
// The windowed variant renders every frame offscreen with the GL renderer; the headless one
// runs the same scenes with no renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "GlTarget.h"
#include "run/CreatePoolTerrains.h"
#include "run/MainGameScene.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"

using namespace engine;

namespace {

struct Result {
    double simSeconds = 0, wallMs = 0, maxFrameMs = 0;
    int frames = 0;
};

template <typename FrameFn> Result RunToMenu(GameApp& game, FrameFn frame) {
    Result r;
    World& w = game.world();
    auto t0 = std::chrono::steady_clock::now();
    game.Boot("StartScene");
    for (int i = 0; i < 60 * 60; ++i) {
        auto f0 = std::chrono::steady_clock::now();
        frame();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
        if (i > 0) r.maxFrameMs = std::max(r.maxFrameMs, ms);
        ++r.frames;
        if (w.activeScene() == "MainGame" && PageMainGame::Current() && Modules::statusGame == StatusGame::menu) break;
    }
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.simSeconds = w.time().unscaledTime;
    return r;
}

void Report(benchmark::State& state, const Result& r) {
    state.counters["sim_s"] = r.simSeconds;
    state.counters["wall_ms"] = r.wallMs;
    state.counters["max_frame_ms"] = r.maxFrameMs;
    state.counters["frames"] = r.frames;
    CreatePoolTerrains* pool = CreatePoolTerrains::Current();
    state.counters["pool_steps"] = pool ? pool->totalObject : 0;
}

void BM_StartupToMenuHeadless(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    for (auto _ : state) {
        GameAppOptions o;
        o.headless = true;
        o.dataDir = Paths::MakeTempDir("ld-bench-start");
        GameApp game(o);
        Result r = RunToMenu(game, [&] { game.world().Frame(1 / 60.f); });
        state.SetIterationTime(r.wallMs / 1000.0);
        Report(state, r);
    }
}

void BM_StartupToMenuWindowed(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        GameAppOptions o;
        o.offline = true;
        o.dataDir = Paths::MakeTempDir("ld-bench-start");
        GameApp game(o);
        GlTarget target(540, 960);
        if (!target.ok) {
            state.SkipWithError("no GL window");
            return;
        }
        game.world().services().renderer = &target.renderer;
        Result r = RunToMenu(game, [&] { target.Frame(game.world()); });
        game.world().services().renderer = nullptr;
        state.SetIterationTime(r.wallMs / 1000.0);
        Report(state, r);
    }
}

} // namespace

BENCHMARK(BM_StartupToMenuHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_StartupToMenuWindowed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
