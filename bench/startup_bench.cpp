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
#include "services/PluginManager.h"
#include "services/ServiceSettings.h"
#include "state/Modules.h"

#ifdef LANEDASH_HAVE_HTTPLIB
#include <httplib.h>

#include <thread>
#endif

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

#ifdef LANEDASH_HAVE_HTTPLIB
// The same launch online, against a loopback stand-in for the game's server that answers the
// probe, the clock, both documents and the install counter at once: what the online start
// adds beyond the network's own waits. network_wait_ms is the wall time spent waiting for the
// replies (in frames of no length); max_frame_ms includes that wait.
void BM_StartupToMenuHeadlessOnline(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.Get("/time.php", [](const httplib::Request&, httplib::Response& res) { res.set_content("5-1-2026#7:3:9", "text/plain"); });
    server.Get("/config/CommonData.json", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    server.Get("/config/BaseData.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"version": {"armv7": "0.1.0"}, "MenuAds": [2, 0]})", "application/json");
    });
    server.Get("/gamedownload/installcount.php", [](const httplib::Request&, httplib::Response& res) { res.set_content("1", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    for (auto _ : state) {
        GameAppOptions o;
        o.headless = true;
        o.server = "http://127.0.0.1:" + std::to_string(port);
        o.dataDir = Paths::MakeTempDir("ld-bench-start");
        GameApp game(o);
        // Frames run back to back; while a reply is on its way a frame takes no time, so the
        // simulated seconds count the launch's own waits and not the machine's speed.
        double waitMs = 0;
        Result r = RunToMenu(game, [&] {
            auto waiting = [] { return PluginManager::Instance && !PluginManager::Instance->IsStartupDone(); };
            if (!waiting()) {
                game.world().Frame(1 / 60.f);
                return;
            }
            auto w0 = std::chrono::steady_clock::now();
            auto deadline = w0 + std::chrono::seconds(10);
            game.world().Frame(1 / 60.f);
            while (waiting() && std::chrono::steady_clock::now() < deadline) game.world().Frame(0);
            waitMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
        });
        state.counters["network_wait_ms"] = waitMs;
        state.SetIterationTime(r.wallMs / 1000.0);
        Report(state, r);
        state.counters["online"] = PluginManager::Instance && PluginManager::Instance->isInternetAvailable;
    }
    ServiceSettings::SetServerOverride("");
    server.stop();
    thread.join();
}
BENCHMARK(BM_StartupToMenuHeadlessOnline)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
#endif

} // namespace

BENCHMARK(BM_StartupToMenuHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_StartupToMenuWindowed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
