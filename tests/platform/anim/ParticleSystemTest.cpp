// Particle systems: bursts, steady emission, lifetimes, looping, stop and clear, the batched
// billboard mesh, and the sprite shapes drawn for them.
#include <gtest/gtest.h>

#include "platform/anim/ParticleSystem.h"
#include "platform/anim/ParticleTextures.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

struct ParticleFixture : ::testing::Test {
    World world;
    GameObject* host = world.CreateObject("Fx");
    ParticleSystem* ps = nullptr;

    void SetUp() override {
        // The object stays hidden until all settings are made, so the system cannot start with its
        // defaults as soon as it is added.
        host->SetActive(false);
        ps = host->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 1;
        ps->rateOverTime = 0;
        // Equal lower and upper limits give every particle the same lifetime, which makes the
        // counts exact. The fixed seed keeps the remaining random choices the same on each run.
        ps->startLifetime = {0.5f, 0.5f};
        ps->randomSeed = 7;
        host->SetActive(true);
    }
    void Frames(int n, float dt = 1 / 60.f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
};

} // namespace

TEST_F(ParticleFixture, BurstEmitsItsCountOnceAndTheyExpireAtTheirLifetime) {
    ps->bursts = {{0, 12}};
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    Frames(20);  // 0.35 s
    EXPECT_EQ(ps->particleCount(), 12);
    Frames(10);  // past 0.5 s
    EXPECT_EQ(ps->particleCount(), 0);
    // This runs past the one-second duration. The system does not loop and has no particles left,
    // so it reports that it is no longer playing.
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 0) << "a one-shot burst must not repeat";
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleFixture, RepeatedAndLateBurstsFireEvenInsideOneLongStep) {
    struct Case {
        std::vector<ParticleBurst> bursts;
        float step;
        int expected;
    };
    const Case cases[] = {
        {{{0.2f, 5}}, 0.1f, 0},
        {{{0.2f, 5}}, 0.3f, 5},
        {{{0, 3, 4, 0.05f}}, 0.3f, 12},
        {{{0, 2}, {0.5f, 4}, {1.0f, 8}}, 1.0f, 14},  // a burst at the very end of the cycle
    };
    // The burst {0, 3, 4, 0.05f} sends 3 particles 4 times, at 0, 0.05, 0.1 and 0.15 s, so a
    // single 0.3 s step must yield 12. The last case adds up to 2 + 4 + 8 = 14.
    for (const Case& c : cases) {
        ps->bursts = c.bursts;
        // A lifetime longer than any step here means that the count equals everything emitted.
        ps->startLifetime = {5, 5};
        // Restarts from empty; otherwise the particles of the case before would be counted again.
        ps->Play(true);
        ps->Simulate(c.step);
        EXPECT_EQ(ps->particleCount(), c.expected) << "step " << c.step;
    }
}

TEST_F(ParticleFixture, RateOverTimeAccumulatesAcrossFramesAndCapsAtMax) {
    // At 60 frames a second this is half a particle per frame, so the fraction must be carried
    // from frame to frame. Rounding it away in each frame would emit none at all.
    ps->rateOverTime = 30;
    ps->looping = true;
    ps->startLifetime = {10, 10};
    ps->maxParticles = 1000;
    ps->Play();
    Frames(60);  // one second of 60 Hz frames: exactly 30 particles, nothing lost to rounding
    EXPECT_EQ(ps->particleCount(), 30);
    ps->maxParticles = 40;
    // Two more seconds would add 60 particles, but emission stops at the limit of 40. The
    // ten-second lifetime rules out that some have simply expired.
    Frames(120);
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(ParticleFixture, LoopingRepeatsBurstsEachCycleUntilStopped) {
    ps->looping = true;
    ps->duration = 0.5f;
    ps->bursts = {{0, 4}};
    ps->startLifetime = {10, 10};
    ps->Play();
    for (int i = 0; i < 28; ++i) ps->Simulate(0.05f);  // 1.4 s: three cycles begun
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Stop();
    // IsPlaying speaks of emission, IsAlive of particles still in the air, so after a plain Stop
    // the two differ.
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    for (int i = 0; i < 20; ++i) ps->Simulate(0.05f);
    EXPECT_EQ(ps->particleCount(), 12) << "stopping ends emission, not the live particles";
    // With true the live particles are removed as well.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleFixture, GravityDragAndStartDelayShapeTheMotion) {
    ps->bursts = {{0, 1}};
    // A point with no spread sends the particle straight along the axis, so its path can be worked
    // out by hand.
    ps->shape = ParticleShape::Point;
    ps->shapeAngle = 0;
    ps->shapeAxis = {0, 1, 0};
    ps->startSpeed = {10, 10};
    ps->startLifetime = {5, 5};
    ps->gravity = {0, -10, 0};
    ps->startDelay = 0.5f;
    ps->Play();
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->particleCount(), 0);
    // The two steps add up to exactly the 0.5 s delay, and the burst at time 0 must already be
    // out.
    ps->Simulate(0.25f);
    ASSERT_EQ(ps->particleCount(), 1);
    for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);  // one second of flight
    const Particle& p = ps->particles()[0];
    // After one second the speed is 10 - 10 * 1 = 0 and the height 10 * 1 - 5 * 1 = 5. The
    // tolerance covers the error of moving in steps of 0.01 s.
    EXPECT_NEAR(p.velocity.y, 0, 0.2f);
    EXPECT_NEAR(p.position.y, 5, 0.2f);
}

TEST_F(ParticleFixture, WorldSpaceParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    ps->bursts = {{0, 1}};
    ps->startSpeed = {0, 0};
    ps->shape = ParticleShape::Point;
    ps->startLifetime = {5, 5};
    ps->Play();
    host->transform()->SetPosition({3, 0, 0});
    // The particle is born in this step and not in Play, so it starts at x = 3, where the emitter
    // is now. The later move to 10 must not carry it along.
    ps->Simulate(0.1f);
    host->transform()->SetPosition({10, 0, 0});
    ps->Simulate(0.1f);
    EXPECT_NEAR(ps->particles()[0].position.x, 3, 1e-4f);
}

TEST_F(ParticleFixture, MeshHoldsOneCameraFacingQuadPerParticleSortedFarFirst) {
    ps->bursts = {{0, 3}};
    ps->shape = ParticleShape::Box;
    // The box has depth along z only, so the particles differ in their distance from the eye and
    // the order can be tested.
    ps->shapeBox = {0, 0, 10};
    ps->startSpeed = {0, 0};
    ps->startSize = {1, 1};
    ps->startLifetime = {5, 5};
    ps->Play();
    ps->Simulate(0.01f);
    vec3 eye(0, 0, -20);
    ps->BuildMesh(eye, vec3(1, 0, 0), vec3(0, 1, 0));
    const Mesh& m = *ps->mesh();
    ASSERT_EQ(m.vertices.size(), 12u);
    ASSERT_EQ(m.indices.size(), 18u);
    float prevDist = 1e9f;
    // Blended sprites have to be drawn from back to front, so the distance of the quad centres may
    // not grow from one quad to the next.
    for (int q = 0; q < 3; ++q) {
        vec3 c(0.0f);
        for (int k = 0; k < 4; ++k) c += m.vertices[q * 4 + k].position / 4.0f;
        float d = glm::length(c - eye);
        EXPECT_LE(d, prevDist + 1e-4f);
        prevDist = d;
        // The quad lies in the plane facing the eye (all corners share z) and is 1 unit wide.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(m.vertices[q * 4 + k].position.z, c.z, 1e-4f);
        // Corners 0 and 1 of a quad lie side by side along the camera's right axis, so their
        // distance is the particle's size.
        EXPECT_NEAR(m.vertices[q * 4 + 1].position.x - m.vertices[q * 4].position.x, 1, 1e-4f);
    }
}

TEST_F(ParticleFixture, RenderPhaseBatchesIntoTheRendererAndHidesItWhenEmpty) {
    GameObject* cam = world.CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 2, -10});
    ps->bursts = {{0, 5}};
    ps->Play();
    // The test adds no renderer itself: the particle system puts one on its own object.
    auto* mr = host->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    world.Frame(1 / 60.f);
    EXPECT_TRUE(mr->enabled());
    EXPECT_EQ(mr->mesh->vertices.size(), 20u);
    EXPECT_FALSE(mr->castShadow);
    // About one second has passed and the particles live for 0.5 s, so the mesh is empty. The
    // renderer is switched off so that nothing is drawn for it.
    Frames(60);
    EXPECT_FALSE(mr->enabled());
    EXPECT_TRUE(mr->mesh->vertices.empty());
}

TEST_F(ParticleFixture, SizeAndColourFollowTheirCurvesOverLife) {
    ps->bursts = {{0, 1}};
    ps->startSpeed = {0, 0};
    ps->startSize = {2, 2};
    ps->startLifetime = {1, 1};
    ps->sizeOverLifetime = AnimationCurve::Linear({{0, 1}, {1, 0}});
    ps->colorOverLifetime = {{0, vec4(1, 1, 1, 1)}, {1, vec4(1, 0, 0, 0)}};
    ps->Play();
    // A tiny first step lets the burst out, and the second brings the particle to half its life.
    // Size is then 2 * 0.5 = 1, and alpha and green are halfway from 1 to 0.
    ps->Simulate(0.001f);
    ps->Simulate(0.499f);
    ps->BuildMesh(vec3(0, 0, -5), vec3(1, 0, 0), vec3(0, 1, 0));
    const Mesh& m = *ps->mesh();
    EXPECT_NEAR(m.vertices[1].position.x - m.vertices[0].position.x, 1, 0.01f);
    EXPECT_NEAR(m.vertices[0].color.a, 0.5f, 0.01f);
    EXPECT_NEAR(m.vertices[0].color.g, 0.5f, 0.01f);
}

TEST(ParticleTextures, SpritesFadeToNothingAtTheirCorners) {
    for (const auto& make : {ParticleTextures::SoftDot, ParticleTextures::Sparkle, ParticleTextures::Streak, ParticleTextures::Ring}) {
        TexturePtr t = make();
        ASSERT_EQ(t->rgba.size(), static_cast<size_t>(t->width * t->height * 4));
        // The four values are pixel indices of the corners: 0, 3, 12 and 15 for a 4 by 4 image.
        // Times 4 plus 3 gives the alpha byte of that pixel.
        for (int corner : {0, t->width - 1, (t->height - 1) * t->width, t->height * t->width - 1})
            EXPECT_LT(t->rgba[static_cast<size_t>(corner) * 4 + 3], 8) << "a square edge would show round each particle";
    }
}
