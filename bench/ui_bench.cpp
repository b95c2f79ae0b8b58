// What unchanged labels cost a frame. The frame is a headless run frame: 300 track objects
// moved every frame (as the track controller does), a HUD of panels, icons, a progress bar and
// the touch area; then the same frame with 40 labels on top whose texts do not change. The
// labels use the real font back end, so what is measured is the steady state: cached
// textures, one quad each. Counters: base_us and labels_us are medians per frame, ratio their
// quotient (target: under 1.05), per_label_ns the difference spread over the labels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/text/SdlTextRasterizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

constexpr int kTrackObjects = 300;
constexpr int kLabels = 40;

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

struct RunFrame {
    World world;
    SdlTextRasterizer text{FontLibrary::DefaultSearchDirs(LANEDASH_SOURCE_DIR "/content")};
    GameObject* hud = nullptr;

    explicit RunFrame(int labels) {
        world.services().text = &text;
        world.input().SetScreenSize({540, 960});
        GameObject* track = world.CreateObject("Track");
        for (int i = 0; i < kTrackObjects; ++i) {
            GameObject* seg = world.CreateObject("Segment", track->transform());
            seg->transform()->SetLocalPosition(vec3((i % 3 - 1) * 5.0f, 0, static_cast<float>(i)));
            seg->AddComponent<Scroller>();
        }
        hud = Ui::CreateCanvas(world, "Hud");
        Ui::CreateTouchArea(hud->transform());
        Ui::CreatePanel("TopBar", hud->transform(), vec2(0, 360), vec2(460, 70));
        Ui::CreateImage("CoinIcon", hud->transform(), vec2(-180, 360), vec2(40), Sprites::Coin());
        Ui::CreateImage("DiamondIcon", hud->transform(), vec2(-60, 360), vec2(40), Sprites::Diamond());
        Ui::CreateIconButton("Pause", hud->transform(), vec2(200, 360), 56, Sprites::Pause());
        Ui::CreateProgressBar("PowerUp", hud->transform(), vec2(0, -340), vec2(300, 24), 0.6f);
        for (int i = 0; i < labels; ++i)
            Ui::CreateText("Label" + std::to_string(i), hud->transform(), vec2(-160 + (i % 4) * 110, 300 - (i / 4) * 50),
                           vec2(100, 40), "Score " + std::to_string(1000 + i * 37), 22);
        for (int i = 0; i < 10; ++i) world.Frame(1 / 60.f);  // warm: textures drawn, caches full
    }
    ~RunFrame() { world.services().text = nullptr; }

    double FrameMicros() {
        auto t0 = std::chrono::steady_clock::now();
        world.Frame(1 / 60.f);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_RunFrameWithUnchangedLabels(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    RunFrame base(0), labelled(kLabels);
    std::vector<double> a, b;
    for (auto _ : state) {
        // Interleaved, so drifts of the machine hit both the same.
        a.push_back(base.FrameMicros());
        b.push_back(labelled.FrameMicros());
    }
    double ma = Median(a), mb = Median(b);
    state.counters["base_us"] = ma;
    state.counters["labels_us"] = mb;
    state.counters["ratio"] = ma > 0 ? mb / ma : 0;
    state.counters["per_label_ns"] = (mb - ma) * 1000 / kLabels;
}
BENCHMARK(BM_RunFrameWithUnchangedLabels)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The UI's own share: filling the draw list for the HUD, with and without the labels.
void BM_HudDrawList(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warn);
    RunFrame frame(static_cast<int>(state.range(0)));
    UiSystem& ui = UiSystem::Of(frame.world);
    UiDrawList list;
    for (auto _ : state) {
        ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_HudDrawList)->Arg(0)->Arg(kLabels)->Unit(benchmark::kMicrosecond);

} // namespace
