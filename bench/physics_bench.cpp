// Cost of one physics step with the run's typical load: 30 track segments of 10 boxes each
// moved towards the runner every step, the runner's capsule body on the ground, a pickup
// trigger beside it and the runner's two probes (ground and ceiling rays).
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

    explicit TrackScene(bool kinematicRunner) {
        physics = &PhysicsWorld::Attach(world);
        int terrain = LayerMask::NameToLayer("RNK-Terrain");
        int barrier = LayerMask::NameToLayer("RNK-Barrier");
        for (int s = 0; s < 30; ++s) {
            GameObject* seg = world.CreateObject("Segment");
            seg->transform()->SetPosition(vec3(0, 0, s * 30.0f - 60.0f));
            for (int i = 0; i < 10; ++i) {
                GameObject* piece = world.CreateObject("Piece", seg->transform());
                bool ground = i < 3;
                piece->layer = ground ? terrain : barrier;
                piece->transform()->SetLocalPosition(ground ? vec3((i - 1) * 5.0f, -0.5f, 0) : vec3(((i % 3) - 1) * 5.0f, 1.5f, i * 3.0f - 15));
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

void BM_PhysicsStepMovingTrack(benchmark::State& state) {
    TrackScene scene(state.range(0) != 0);
    for (auto _ : state) {
        scene.Step(true);
        benchmark::DoNotOptimize(scene.Probe());
    }
    state.SetLabel(state.range(0) ? "kinematic runner" : "dynamic runner");
}
BENCHMARK(BM_PhysicsStepMovingTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
