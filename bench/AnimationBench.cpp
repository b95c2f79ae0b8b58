// Costs of the animation layer: a frame's animation phase with a crowd of characters on
// screen, baking one character's clip set, and one particle system's step and batch.
#include <benchmark/benchmark.h>

#include "effects/ParticlePresets.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/World.h"
#include "run/characters/CharacterBody.h"
#include "run/characters/CharacterClips.h"
#include "run/characters/ClipSets.h"
#include "run/characters/CharacterTable.h"

using namespace engine;
using namespace characters;
using namespace effects;

// The menu's character page shows eleven thumbnails and the chosen character at once.
static void BM_AnimationPhaseCharacters(benchmark::State& state) {
    World world;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = world.CreateObject("C" + std::to_string(i));
        // The index wraps, so a crowd larger than the table repeats characters instead of running
        // past its end.
        Costume c = CharacterTable::At(i % CharacterTable::Count()).look;
        CharacterBody::Build(*go, c);
        auto* p = go->AddComponent<AnimationPlayer>();
        CharacterClips::AddRunnerClips(*p, c.shape);
        // Odd indices run and even ones dance: a crowd of 12 gives six of each, while a crowd of
        // one measures only the dance.
        p->Play(i % 2 ? "runNormal" : "idleDance");
    }
    for (auto _ : state) world.Frame(1 / 60.f);
    // Counts one item per character per frame, so the reported rate can be compared between crowd
    // sizes.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimationPhaseCharacters)->Arg(1)->Arg(12);

static void BM_CrossFadeBlend(benchmark::State& state) {
    World world;
    GameObject* go = world.CreateObject("C");
    CharacterBody::Build(*go, CharacterTable::At(0).look);
    auto* p = go->AddComponent<AnimationPlayer>();
    CharacterClips::AddRunnerClips(*p, BodyShape{});
    p->Play("runNormal");
    for (auto _ : state) {
        // The request is timed along with the step. One step covers 1/600 of the ten-second fade,
        // so it cannot finish it.
        p->CrossFade("runSkis", 10.0f);
        // Steps the player directly, which keeps the rest of a world frame out of the time.
        p->Step(1 / 60.f);
    }
}
BENCHMARK(BM_CrossFadeBlend);

// Paid once per body shape at load time.
static void BM_BakeRunnerClipSet(benchmark::State& state) {
    BodyMetrics m = BodyMetrics::From(BodyShape{});
    for (auto _ : state) {
        // A new vector each pass means its growth and the freeing of the clips are timed too.
        std::vector<ClipInfo> clips;
        ClipSets::AddRunnerMotion(clips, m);
        ClipSets::AddRunnerRides(clips, m);
        ClipSets::AddRunnerCrashes(clips, m);
        ClipSets::AddRunnerMenu(clips, m);
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_BakeRunnerClipSet)->Unit(benchmark::kMillisecond);

static void BM_ParticlesStepAndBatch(benchmark::State& state) {
    World world;
    ParticleSystem* ps = AddParticleEffect(world, nullptr, ParticlePreset::Confetti, true);
    ps->maxParticles = static_cast<int>(state.range(0));
    ps->rateOverTime = 1000;
    ps->startLifetime = {5, 5};
    // Two seconds of warm-up at 1000 particles a second ask for about 2000, far above the cap of
    // 200, and none reaches its lifetime of 5 yet. The timed loop therefore starts with a full
    // system.
    for (int i = 0; i < 120; ++i) ps->Simulate(1 / 60.f);
    for (auto _ : state) {
        ps->Simulate(1 / 60.f);
        ps->BuildMesh(vec3(0, 3, -10), vec3(1, 0, 0), vec3(0, 1, 0));
    }
    // The count is read once after the loop and stands for every iteration, which relies on the
    // population staying steady.
    state.SetItemsProcessed(state.iterations() * ps->particleCount());
}
BENCHMARK(BM_ParticlesStepAndBatch)->Arg(200);
