// The real game's frame on this machine's rasteriser: the game launched offline into a hidden
// window, the built-in player playing, every frame a fixed 1/60 s so each run shows the same
// pictures. Beside it the empty frame (clear and swap) at the same size in the same run.
//   scene_ms / p99_ms  median and 99th percentile of the frames of ten seconds of play
//   empty_ms           median empty frame; ratio = scene_ms / empty_ms
//   launch_max_ms      the longest frame from the first after launch to the first run
//   first_menu_ms      the frame that first shows the menu
//   draws              draw calls of the last frame
// LANEDASH_FRAME_SHOT=PATH writes the game area five seconds into the run as a PNG (compare
// pictures before and after a renderer change with ImageMagick's `compare`);
// LANEDASH_MENU_SHOTS=PREFIX writes the first frames of the main scene as PREFIX-0.png and on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Rendering.h"
#include "run/AutoPlayer.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"
#include "GlTarget.h"

using namespace engine;

namespace {

double Percentile(std::vector<double> v, double f) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(f * v.size()))];
}

void BM_GameFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    for (auto _ : state) {
        GlTarget t(w, h);
        if (!t.ok) {
            state.SkipWithError("no GL window");
            return;
        }
        std::vector<double> empty;
        {
            World bare;
            bare.services().renderer = &t.renderer;
            bare.CreateObject("Camera")->AddComponent<Camera>();
            for (int i = 0; i < 60; ++i) empty.push_back(t.Frame(bare));
        }
        Modules::statusGame = StatusGame::menu;
        GameAppOptions o;
        o.offline = true;
        o.seed = 1;
        o.dataDir = Paths::MakeTempDir("ld-bench-frame");
        GameApp game(o);
        World& world = game.world();
        world.services().renderer = &t.renderer;
        world.input().SetScreenSize(vec2(static_cast<float>(w), static_cast<float>(h)));
        game.Boot("StartScene");
        GameObject* driver = world.CreateObject("AttractMode");
        driver->DontDestroyOnLoad();
        driver->AddComponent<AutoPlayer>();

        double launchMax = 0, firstMenu = 0;
        bool menuSeen = false;
        std::vector<double> play;
        const char* shot = std::getenv("LANEDASH_FRAME_SHOT");
        const char* menuShots = std::getenv("LANEDASH_MENU_SHOTS");
        int menuFrame = 0;
        for (int i = 0; i < 60 * 120 && play.size() < 600; ++i) {
            bool playing = Modules::statusGame == StatusGame::play;
            if (playing && play.size() == 300 && shot) t.renderer.RequestScreenshot(shot);
            // The first frames of the main scene, whose first shows the menu: PREFIX-0.png and on.
            if (menuShots && world.activeScene() == "MainGame" && menuFrame < 4)
                t.renderer.RequestScreenshot(std::string(menuShots) + "-" + std::to_string(menuFrame++) + ".png");
            double ms = t.Frame(world);
            if (playing) play.push_back(ms);
            else if (play.empty() && i > 0) launchMax = std::max(launchMax, ms);
            if (!menuSeen && world.activeScene() == "MainGame" && PageMainGame::Current()) {
                menuSeen = true;
                firstMenu = ms;
            }
        }
        int draws = t.renderer.stats().drawCalls;
        state.counters["triangles"] = t.renderer.stats().triangles;
        state.counters["objects"] = t.renderer.stats().instances;
        state.counters["culled"] = t.renderer.stats().culled;
        world.services().renderer = nullptr;
        game.Shutdown();
        double scene = Percentile(play, 0.5), bare = Percentile(empty, 0.5);
        state.counters["scene_ms"] = scene;
        state.counters["p99_ms"] = Percentile(play, 0.99);
        state.counters["empty_ms"] = bare;
        state.counters["ratio"] = bare > 0 ? scene / bare : 0;
        state.counters["launch_max_ms"] = launchMax;
        state.counters["first_menu_ms"] = firstMenu;
        state.counters["draws"] = draws;
        state.counters["play_frames"] = static_cast<double>(play.size());
        state.counters["cores"] = std::thread::hardware_concurrency();
    }
}

} // namespace

BENCHMARK(BM_GameFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->Iterations(1);
