// Frame cost of the GL renderer on this machine's rasteriser (Mesa's software one here): the
// demo track scene topped up to 300 visible objects, against an empty frame (clear and swap)
// at the same size in the same run. Counters: scene_ms and empty_ms are medians per frame,
// ratio is their quotient, cores what the rasteriser's threads can use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "scenes/DemoScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlWindow.h"
#include "GlTarget.h"

using namespace engine;

namespace {

constexpr int kVisibleObjects = 300;
constexpr int kEmptyFrames = 60;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using Target = GlTarget;

// Extra props spread over the view until `kVisibleObjects` renderers are on screen (with a few
// spare, as the moving track brings some in and out of view).
void TopUp(World& world, Target& t) {
    t.Frame(world);
    int missing = kVisibleObjects + 8 - t.renderer.stats().instances;
    MeshPtr meshes[] = {Meshes::Box({1, 1, 1}), Meshes::Sphere(0.6f, 8, 12), Meshes::Cylinder(0.5f, 1.2f, 12)};
    MaterialPtr mats[] = {MakeMaterial({0.9f, 0.4f, 0.3f, 1}), MakeMaterial({0.3f, 0.7f, 0.9f, 1}),
                          MakeMaterial({1.0f, 0.85f, 0.2f, 1})};
    for (int i = 0; i < missing; ++i) {
        GameObject* o = world.CreateObject("Prop");
        float z = 6.0f + (i * 37 % 110);
        o->transform()->SetPosition({-6.0f + (i * 7 % 13), 0.6f + (i % 4) * 0.9f, z});
        o->AddComponent<MeshRenderer>(meshes[i % 3], mats[(i / 3) % 3]);
    }
}

void BM_RenderFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    Target t(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!t.ok) {
        state.SkipWithError("no GL window");
        return;
    }
    std::vector<double> empty;
    {
        World bare;
        bare.services().renderer = &t.renderer;
        bare.CreateObject("Camera")->AddComponent<Camera>();
        for (int i = 0; i < kEmptyFrames; ++i) empty.push_back(t.Frame(bare));
    }
    World world;
    world.services().renderer = &t.renderer;
    BuildDemoScene(world);
    TopUp(world, t);
    for (int i = 0; i < 10; ++i) t.Frame(world);

    std::vector<double> frames;
    for (auto _ : state) frames.push_back(t.Frame(world));

    double scene = Median(frames), bare = Median(empty);
    state.counters["scene_ms"] = scene;
    state.counters["empty_ms"] = bare;
    state.counters["ratio"] = bare > 0 ? scene / bare : 0;
    state.counters["objects"] = t.renderer.stats().instances;
    state.counters["draws"] = t.renderer.stats().drawCalls;
    state.counters["cores"] = std::thread::hardware_concurrency();
}

} // namespace

BENCHMARK(BM_RenderFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();
