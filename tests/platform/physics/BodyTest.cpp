/*
 * Tests rigid bodies: gravity, force modes, sleeping, frozen axes, switching between kinematic and
 * dynamic, and the lifetime of the physics world that holds them. A typical test puts a ball or
 * the fixture's runner in a world, changes it through its Rigidbody or its Transform, advances
 * fixed steps and compares pose and velocity with values worked out by hand. Those values take a
 * fixed step as 0.02 s, so 50 steps are one second. Where a test loops over cases, it builds a
 * World per case, so no state carries over.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using PhysicsBodies = PhysicsTest;

// The position is set before the collider and the body are added, so the ball starts at pos rather
// than being teleported there. Everything else keeps its defaults, which the tests below rely on:
// gravity on, mass 1, rotation frozen.
GameObject* FreeBall(World& w, vec3 pos) {
    GameObject* b = w.CreateObject("Ball");
    b->transform()->SetPosition(pos);
    b->AddComponent<SphereCollider>(0.5f);
    b->AddComponent<Rigidbody>();
    return b;
}

TEST_F(PhysicsBodies, FallsUnderTheWorldsGravity) {
    struct Case {
        vec3 gravity;
    };
    for (vec3 g : {vec3(0, -9.81f, 0), vec3(0, -60.0f, 0), vec3(0)}) {
        World w;
        PhysicsWorld::Attach(w).SetGravity(g);
        GameObject* ball = FreeBall(w, vec3(0, 100, 0));
        Rigidbody* rb = ball->GetComponent<Rigidbody>();
        for (int i = 0; i < 50; ++i) w.FixedStep();  // one second
        EXPECT_NEAR(rb->velocity().y, g.y, std::fabs(g.y) * 0.02f + 1e-4f);
        // Free fall covers g/2 in one second: with -9.81 the ball ends near 95.1. Stepping is not
        // exact; if velocity is updated before position, 50 steps give 0.51 g, well inside the 3%
        // band.
        EXPECT_NEAR(ball->transform()->position().y, 100 + 0.5f * g.y, std::fabs(g.y) * 0.03f + 1e-4f);
    }
}

TEST_F(PhysicsBodies, StaticGravityHelpersActOnTheCurrentWorld) {
    Physics::SetGravity(vec3(0, -40, 0));
    EXPECT_EQ(physics().gravity(), vec3(0, -40, 0));
    EXPECT_EQ(Physics::gravity(), vec3(0, -40, 0));
}

TEST_F(PhysicsBodies, GravityOffAndKinematicBodiesHoldTheirHeight) {
    GameObject* floating = FreeBall(world, vec3(0, 10, 0));
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* held = FreeBall(world, vec3(5, 10, 0));
    held->GetComponent<Rigidbody>()->SetKinematic(true);
    Steps(50);
    EXPECT_FLOAT_EQ(floating->transform()->position().y, 10);
    EXPECT_FLOAT_EQ(held->transform()->position().y, 10);

    // Back to normal: the runner's SetRigibodyNormal.
    floating->GetComponent<Rigidbody>()->SetUseGravity(true);
    held->GetComponent<Rigidbody>()->SetKinematic(false);
    // Half a second of fall from rest is about 1.25 units, which takes both balls from 10 to below
    // 9.
    Steps(25);
    EXPECT_LT(floating->transform()->position().y, 9);
    EXPECT_LT(held->transform()->position().y, 9);
}

TEST_F(PhysicsBodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        vec3 expected;  // after one 0.02 s step, mass 2, input (0, 0, 10)
    };
    // With mass 2 the z velocities come to 0.1, 0.2, 5 and 10: Force and Impulse divide by the
    // mass, and Force and Acceleration are scaled by the 0.02 s step.
    const Case cases[] = {
        {ForceMode::Force, vec3(0, 0, 10 / 2.0f * 0.02f)},
        {ForceMode::Acceleration, vec3(0, 0, 10 * 0.02f)},
        {ForceMode::Impulse, vec3(0, 0, 10 / 2.0f)},
        {ForceMode::VelocityChange, vec3(0, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        World w;
        Rigidbody* rb = FreeBall(w, vec3(0))->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(2);
        rb->AddForce(vec3(0, 0, 10), c.mode);
        w.FixedStep();
        EXPECT_NEAR(rb->velocity().z, c.expected.z, 1e-4f);
        // Forces last one step only.
        w.FixedStep();
        EXPECT_NEAR(rb->velocity().z, c.expected.z, 1e-4f);
    }
}

TEST_F(PhysicsBodies, DownwardKickIgnoresMassAndOverridesTheFall) {
    // The runner's AddForceHero: zero the velocity, then a velocity change downwards.
    Rigidbody* rb = FreeBall(world, vec3(0, 50, 0))->GetComponent<Rigidbody>();
    rb->SetMass(70);
    Steps(10);
    // Ten steps of falling have built up about -1.96; left in place, the kick would end near
    // -8.96.
    rb->SetVelocity(vec3(0));
    rb->AddForce(vec3(0, -7, 0), ForceMode::VelocityChange);
    // No step runs between the kick and this read, so a velocity change has to show at once.
    // Divided by the mass of 70 it would be just -0.1.
    EXPECT_NEAR(rb->velocity().y, -7, 1e-5f);
}

TEST_F(PhysicsBodies, SleepingBodyStaysUntilWokenOrMoved) {
    GameObject* ball = FreeBall(world, vec3(0, 10, 0));
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    Steps(5);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), vec3(0));
    float y = ball->transform()->position().y;
    Steps(50);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, y);
    EXPECT_TRUE(rb->IsSleeping());

    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    Steps(5);
    EXPECT_LT(ball->transform()->position().y, y);

    rb->Sleep();
    // No WakeUp() here: the new transform position alone has to wake the body during the steps
    // that follow.
    ball->transform()->SetPosition(vec3(2, 20, 0));  // a lane change moves a sleeping runner
    Steps(5);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(ball->transform()->position().y, 20);
    EXPECT_FLOAT_EQ(ball->transform()->position().x, 2);
}

TEST_F(PhysicsBodies, MovingTheTransformTeleportsAndKeepsTheVelocity) {
    GameObject* ball = FreeBall(world, vec3(0, 0, 0));
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity(vec3(0, 0, 5));
    Steps(10);
    EXPECT_NEAR(ball->transform()->position().z, 1.0f, 1e-4f);
    // The current z is passed back in, so just x jumps. Ten steps at 5 units/s cover 1 unit, hence
    // z is 1 before the jump and 2 after another ten.
    ball->transform()->SetPosition(vec3(5, 0, ball->transform()->position().z));
    Steps(10);
    EXPECT_NEAR(ball->transform()->position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(ball->transform()->position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->position().x, 5.0f, 1e-5f);
}

TEST_F(PhysicsBodies, ConstraintsFreezeAxes) {
    GameObject* ball = FreeBall(world, vec3(0, 10, 0));
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation) << "characters do not tip over";
    // SetConstraints replaces the whole set, so FreezeRotation has to be named again to be kept.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The y speed and gravity both act on the frozen axis and must change nothing, while x moves 1
    // unit in the second.
    rb->SetVelocity(vec3(1, 3, 0));
    rb->SetAngularVelocity(vec3(0, 2, 0));
    Steps(50);
    EXPECT_NEAR(ball->transform()->position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_EQ(rb->angularVelocity(), vec3(0));
    EXPECT_NEAR(glm::dot(ball->transform()->rotation(), quat(1, 0, 0, 0)), 1.0f, 1e-6f);
}

TEST_F(PhysicsBodies, FreeRotationTurnsTheTransform) {
    GameObject* ball = FreeBall(world, vec3(0));
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // The default FreezeRotation would block the turn, and angular drag would slow it. Without
    // either, a quarter turn per second gives 90 degrees after 50 steps.
    rb->SetConstraints(RigidbodyConstraints::None);
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(vec3(0, Mathf::PI / 2, 0));
    Steps(50);
    EXPECT_NEAR(ball->transform()->eulerAngles().y, 90.0f, 0.5f);
}

TEST_F(PhysicsBodies, MovePositionPlacesKinematicBodyAtTheNextStep) {
    GameObject* runner = Runner(vec3(0), true);
    Rigidbody* rb = runner->GetComponent<Rigidbody>();
    rb->MovePosition(vec3(0, 3, 0));
    EXPECT_EQ(runner->transform()->position(), vec3(0)) << "not before the step";
    Steps(1);
    EXPECT_EQ(runner->transform()->position(), vec3(0, 3, 0));
    EXPECT_EQ(rb->position(), vec3(0, 3, 0));
}

TEST_F(PhysicsBodies, KinematicBodyKeepsTheVelocitySetOnIt) {
    Rigidbody* rb = Runner(vec3(0, 5, 0), true)->GetComponent<Rigidbody>();
    rb->SetVelocity(vec3(0, 2, 0));
    Steps(5);
    EXPECT_EQ(rb->velocity(), vec3(0, 2, 0));
    EXPECT_NEAR(rb->transform()->position().y, 5.0f, 1e-6f) << "a kinematic body only moves when the game moves it";
    // The stored velocity starts to move the body once it is dynamic: 5 steps of 0.02 s at 2
    // units/s add 0.2. Gravity is off so that nothing else changes y.
    rb->SetKinematic(false);
    rb->SetUseGravity(false);
    Steps(5);
    EXPECT_NEAR(rb->transform()->position().y, 5.2f, 1e-4f);
}

TEST_F(PhysicsBodies, TurningDynamicKeepsWhereTheGameLastPutTheBody) {
    // The runner's jump top: moved kinematically this frame, then made dynamic again.
    GameObject* runner = Runner(vec3(0), true);
    Rigidbody* rb = runner->GetComponent<Rigidbody>();
    Steps(2);
    runner->transform()->SetPosition(vec3(5, 4, 0));
    // No step runs between the move and this switch, so the body has to take over the transform's
    // position. Resuming from its last stepped pose would put the runner back at the origin.
    rb->SetKinematic(false);
    rb->SetUseGravity(false);
    Steps(1);
    EXPECT_NEAR(runner->transform()->position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(runner->transform()->position().y, 4.0f, 1e-5f);
}

TEST_F(PhysicsBodies, BadSettingsAreLoggedAndIgnored) {
    Rigidbody* rb = FreeBall(world, vec3(0))->GetComponent<Rigidbody>();
    Log::SetCapture(true);
    rb->SetMass(-3);
    rb->SetMass(0);
    EXPECT_EQ(rb->mass(), 1.0f);
    rb->SetKinematic(true);
    rb->AddForce(vec3(1, 0, 0));
    GameObject* odd = Box("Odd", vec3(0, 0, 10), vec3(1));
    odd->layer = 77;
    Steps(1);
    physics().IgnoreLayerCollision(3, 40);
    std::string log = Log::TakeCaptured();
    Log::SetCapture(false);
    EXPECT_NE(log.find("mass"), std::string::npos);
    EXPECT_NE(log.find("kinematic"), std::string::npos);
    EXPECT_NE(log.find("layer 77"), std::string::npos);
    EXPECT_NE(log.find("IgnoreLayerCollision"), std::string::npos);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(vec3(0, 0, 5), vec3(0, 0, 1), hit)) << "treated as Default";
}

TEST_F(PhysicsBodies, BodyAddedAfterItsCollidersTakesThemAlong) {
    GameObject* root = world.CreateObject("Late");
    root->transform()->SetPosition(vec3(0, 10, 0));
    GameObject* child = world.CreateObject("Part", root->transform());
    Collider* col = child->AddComponent<BoxCollider>(vec3(1));
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    // Adding the body claims colliders already present on child objects, not just those added
    // later.
    Rigidbody* rb = root->AddComponent<Rigidbody>();
    EXPECT_EQ(col->attachedRigidbody(), rb);
    Steps(25);
    EXPECT_LT(child->transform()->position().y, 9.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(vec3(0, 20, 0), vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, col);
    EXPECT_NEAR(hit.point.y, child->transform()->position().y + 0.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), rb);

    // Removing the body leaves the collider as a static one where it stands.
    root->RemoveComponent(rb);
    world.FlushDestroyed();
    float y = child->transform()->position().y;
    Steps(10);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(child->transform()->position().y, y);
    EXPECT_TRUE(Physics::Raycast(vec3(0, 20, 0), vec3(0, -1, 0), hit));
}

TEST(PhysicsWorldLifetime, GoesWithItsWorldAndEachWorldHasItsOwn) {
    auto a = std::make_unique<World>();
    FreeBall(*a, vec3(0));
    // Get() looks up without creating, so a non-null result means FreeBall's components attached
    // the physics world.
    PhysicsWorld* pa = PhysicsWorld::Get(*a);
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->colliderCount(), 1);
    EXPECT_EQ(pa->bodyCount(), 1);
    {
        World b;
        EXPECT_EQ(PhysicsWorld::Get(b), nullptr);
        EXPECT_NE(&PhysicsWorld::Attach(b), pa);
    }
    a->Frame(1 / 60.f);
    a.reset();  // objects first, then the physics world: no dangling contact or handle
    World c;
    EXPECT_EQ(PhysicsWorld::Get(c), nullptr);
}

} // namespace
} // namespace physics_test
