// What unchanged labels cost a frame. The frame is the demo track scene drawn by the GL
// renderer (offscreen, this machine's rasteriser) under a HUD of panels, icons, a progress bar
// and the touch area; the same frame again with 40 more labels whose texts do not change. The
// labels use the real font back end, so what is measured is the steady state: cached
// textures, one quad and one draw each. The two variants alternate frame by frame in one
// world (the labels' canvas shown or hidden), so drifts of the machine hit both alike.
// Counters: base_ms and labels_ms are medians per frame, ratio their quotient (target: under
// 1.05), draws the draw calls of the labelled frame.
//
// BM_HeadlessFrame measures the same without the GPU (a frame of 300 moving track objects and
// the HUD), and BM_HudDrawList the UI walk alone: their per-label figures are the CPU side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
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
#include "platform/text/SdlTextRasterizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

constexpr int kLabels = 40;
constexpr int kTrackObjects = 300;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

SdlTextRasterizer& Fonts() {
    static SdlTextRasterizer text(FontLibrary::DefaultSearchDirs(LANEDASH_SOURCE_DIR "/content"));
    return text;
}

// The run's HUD: a top bar with the currencies and the pause button, a power-up bar, the
// touch area.
void BuildHud(World& world) {
    GameObject* hud = Ui::CreateCanvas(world, "Hud");
    Ui::CreateTouchArea(hud->transform());
    Ui::CreatePanel("TopBar", hud->transform(), vec2(0, 360), vec2(460, 70));
    Ui::CreateImage("CoinIcon", hud->transform(), vec2(-180, 360), vec2(40), Sprites::Coin());
    Ui::CreateImage("DiamondIcon", hud->transform(), vec2(-60, 360), vec2(40), Sprites::Diamond());
    Ui::CreateIconButton("Pause", hud->transform(), vec2(200, 360), 56, Sprites::Pause());
    Ui::CreateProgressBar("PowerUp", hud->transform(), vec2(0, -340), vec2(300, 24), 0.6f);
}

GameObject* BuildLabels(World& world) {
    GameObject* layer = Ui::CreateCanvas(world, "Labels", 1);
    for (int i = 0; i < kLabels; ++i) {
        Text* t = Ui::CreateText("Label" + std::to_string(i), layer->transform(), vec2(-165 + (i % 4) * 110, 300 - (i / 4) * 56),
                                 vec2(104, 40), "Score " + std::to_string(1000 + i * 37), 22);
        t->SetShadow(true);
    }
    return layer;
}

using Target = GlTarget;

void BM_FrameWithUnchangedLabels(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    Target t(540, 960);
    if (!t.ok) {
        state.SkipWithError("no GL window");
        return;
    }
    World world;
    world.services().renderer = &t.renderer;
    world.services().text = &Fonts();
    world.input().SetScreenSize(t.window.letterbox().size());
    BuildDemoScene(world);
    BuildHud(world);
    GameObject* labels = BuildLabels(world);
    for (int i = 0; i < 20; ++i) t.Frame(world);  // shaders, uploads, label textures

    std::vector<double> base, withLabels;
    int draws = 0;
    for (auto _ : state) {
        labels->SetActive(false);
        base.push_back(t.Frame(world));
        labels->SetActive(true);
        withLabels.push_back(t.Frame(world));
        draws = t.renderer.stats().drawCalls;
    }
    double b = Median(base), l = Median(withLabels);
    state.counters["base_ms"] = b;
    state.counters["labels_ms"] = l;
    state.counters["ratio"] = b > 0 ? l / b : 0;
    state.counters["draws"] = draws;
    state.counters["cores"] = std::thread::hardware_concurrency();
    world.services().renderer = nullptr;
    world.services().text = nullptr;
}
BENCHMARK(BM_FrameWithUnchangedLabels)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

// Moves its object towards the runner and wraps it round, like a pooled track segment.
class Scroller : public Component {
public:
    void Update() override {
        vec3 p = transform()->localPosition();
        p.z -= 20 * world().time().deltaTime;
        if (p.z < -20) p.z += 300;
        transform()->SetLocalPosition(p);
    }
};

// Headless, two worlds side by side (no GPU list is shared between them), frames alternating.
struct HeadlessRun {
    World world;
    explicit HeadlessRun(bool labels) {
        world.services().text = &Fonts();
        world.input().SetScreenSize({540, 900});
        GameObject* track = world.CreateObject("Track");
        for (int i = 0; i < kTrackObjects; ++i) {
            GameObject* seg = world.CreateObject("Segment", track->transform());
            seg->transform()->SetLocalPosition(vec3((i % 3 - 1) * 5.0f, 0, static_cast<float>(i)));
            seg->AddComponent<Scroller>();
        }
        BuildHud(world);
        if (labels) BuildLabels(world);
        for (int i = 0; i < Text::kSettleFrames + 5; ++i) world.Frame(1 / 60.f);
    }
    ~HeadlessRun() { world.services().text = nullptr; }
    double Frame() {
        auto t0 = std::chrono::steady_clock::now();
        world.Frame(1 / 60.f);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    HeadlessRun plain(false), labelled(true);
    std::vector<double> base, withLabels;
    for (auto _ : state) {
        base.push_back(plain.Frame());
        withLabels.push_back(labelled.Frame());
    }
    double b = Median(base), l = Median(withLabels);
    state.counters["base_us"] = b;
    state.counters["labels_us"] = l;
    state.counters["per_label_ns"] = (l - b) * 1000 / kLabels;
}
BENCHMARK(BM_HeadlessFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_HudDrawList(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    World world;
    world.services().text = &Fonts();
    world.input().SetScreenSize({540, 900});
    BuildHud(world);
    if (state.range(0)) BuildLabels(world);
    for (int i = 0; i < 3; ++i) world.Frame(1 / 60.f);
    UiSystem& ui = UiSystem::Of(world);
    UiDrawList list;
    for (auto _ : state) {
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
    world.services().text = nullptr;
}
BENCHMARK(BM_HudDrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
