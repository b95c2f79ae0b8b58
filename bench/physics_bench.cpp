// Cost of one physics step with the run's own load: the game holds 42 to 72 objects in Bullet
// (the shown segments' floors and obstacles, the runner, pickups), so the track here is that
// many boxes in segments of six (three floor tiles, three obstacles) moved towards the runner
// every step, with the runner's capsule body on the ground, a pickup trigger beside it and the
// runner's two probes (ground and ceiling rays).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace {

using namespace engine;

struct TrackScene {
    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<GameObject*> segments;
    GameObject* runner = nullptr;
    float offset = 0;

    static constexpr int kPiecesPerSegment = 6;

    explicit TrackScene(bool kinematicRunner, int pieces = 60) {
        physics = &PhysicsWorld::Attach(world);
        int terrain = LayerMask::NameToLayer("RNK-Terrain");
        int barrier = LayerMask::NameToLayer("RNK-Barrier");
        int count = (pieces + kPiecesPerSegment - 1) / kPiecesPerSegment;
        for (int s = 0; s < count; ++s) {
            GameObject* seg = world.CreateObject("Segment");
            seg->transform()->SetPosition(vec3(0, 0, s * 30.0f - 60.0f));
            for (int i = 0; i < kPiecesPerSegment && s * kPiecesPerSegment + i < pieces; ++i) {
                GameObject* piece = world.CreateObject("Piece", seg->transform());
                bool ground = i < 3;
                piece->layer = ground ? terrain : barrier;
                piece->transform()->SetLocalPosition(ground ? vec3((i - 1) * 5.0f, -0.5f, 0) : vec3(((i % 3) - 1) * 5.0f, 1.5f, i * 6.0f - 24));
                piece->AddComponent<BoxCollider>(ground ? vec3(5, 1, 30) : vec3(3, 3, 4));
            }
            segments.push_back(seg);
        }
        runner = world.CreateObject("Runner");
        runner->layer = LayerMask::NameToLayer("RNK-Hero");
        runner->transform()->SetPosition(vec3(0, 0.01f, 0));
        runner->AddComponent<Rigidbody>()->SetKinematic(kinematicRunner);
        GameObject* body = world.CreateObject("myCollider", runner->transform());
        body->layer = runner->layer;
        body->transform()->SetLocalPosition(vec3(0, 1, 0));
        body->AddComponent<CapsuleCollider>(0.5f, 2.0f);
        GameObject* coin = world.CreateObject("Coin");
        coin->transform()->SetPosition(vec3(0, 1, 0.3f));
        coin->AddComponent<SphereCollider>(0.5f)->SetTrigger(true);
        for (int i = 0; i < 10; ++i) Step(false);
    }

    void Step(bool move) {
        if (move) {
            // Keeps the pieces cycling through the same stretch, as the pool does.
            offset = offset > 29.0f ? 0.0f : offset + 0.3f;
            for (size_t s = 0; s < segments.size(); ++s)
                segments[s]->transform()->SetPosition(vec3(0, 0, s * 30.0f - 60.0f - offset));
        }
        physics->Step(0.02f);
        physics->DeliverEvents();
    }

    int Probe() {
        vec3 from = runner->transform()->position() + vec3(0, 1, 0);
        RaycastHit hit;
        int hits = physics->Raycast(from, vec3(0, -1, 0), &hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore);
        hits += physics->Raycast(from, vec3(0, 1, 0), &hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore);
        return hits;
    }
};

// Arguments: the runner's kind (0 dynamic, 1 kinematic) and the number of track boxes.
void BM_PhysicsStepMovingTrack(benchmark::State& state) {
    TrackScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
    PhysicsWorld::StepTimes times;
    scene.physics->SetStepTimes(&times);
    for (auto _ : state) {
        scene.Step(true);
        benchmark::DoNotOptimize(scene.Probe());
    }
    scene.physics->SetStepTimes(nullptr);
    state.SetLabel(state.range(0) ? "kinematic runner" : "dynamic runner");
    state.counters["objects"] = scene.physics->colliderCount();
    // Bullet's own step apart from copying the moved boxes in and the poses and events out.
    if (times.steps > 0) {
        state.counters["us_bullet_step"] = times.simulate / times.steps * 1e6;
        state.counters["us_sync"] = (times.sync + times.writeBack) / times.steps * 1e6;
    }
}
BENCHMARK(BM_PhysicsStepMovingTrack)->Args({0, 42})->Args({0, 72})->Args({1, 72})->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepStillTrack(benchmark::State& state) {
    TrackScene scene(false);
    for (auto _ : state) {
        scene.Step(false);
        benchmark::DoNotOptimize(scene.Probe());
    }
}
BENCHMARK(BM_PhysicsStepStillTrack)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    TrackScene scene(false);
    for (auto _ : state) benchmark::DoNotOptimize(scene.Probe());
}
BENCHMARK(BM_Raycast);

void BM_OverlapSphere(benchmark::State& state) {
    TrackScene scene(false);
    std::vector<Collider*> found;
    for (auto _ : state) {
        scene.physics->OverlapSphere(vec3(0), 15.0f, found, Physics::AllLayers, QueryTriggerInteraction::Collide);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_OverlapSphere);

} // namespace

namespace {

void BM_SphereCast(benchmark::State& state) {
    TrackScene scene(false);
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.physics->SphereCast(vec3(0, 1, 0), 0.5f, vec3(0, 0, 1), &hit, 100,
                                                           Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
}
BENCHMARK(BM_SphereCast);

} // namespace
