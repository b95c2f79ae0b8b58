/*
 * Checks which contact events reach which objects, in what order and with what data. Scenes are
 * built with the fixture's helpers, a ContactLog is added before the contact starts, frames or
 * fixed steps move things along, and the recorded kind:name lines are compared. Stays are counted
 * apart from those lines, so an expected sequence holds enters and exits alone. The name in a line
 * is that of the object holding the other collider, so the runner shows up as myCollider. The
 * cases run from plain landings and triggers to colliders hidden or destroyed during contact,
 * layer filtering and repeatability.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, FallingBodyLandsOnStaticBoxWithUpwardNormal) {
    GameObject* floor = Box("Floor", vec3(0, -0.5f, 0), vec3(10, 1, 10));
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* ball = Sphere("Ball", vec3(0, 3, 0), 0.5f);
    ball->AddComponent<Rigidbody>();
    auto* log = ball->AddComponent<ContactLog>();

    // Stopping at the first event keeps lastEnter at the moment of landing. The ball has 2.5 units
    // to fall, about 0.7 s, so the 2 s limit is ample.
    for (int i = 0; i < 120 && log->lines.empty(); ++i) world.Frame(1 / 60.f);
    ASSERT_EQ(log->lines, std::vector<std::string>{"collision-enter:Floor"});
    // This refers to the log's own copy, which a second enter would overwrite. Its
    // relativeVelocity is the floor's motion as seen from the ball, so a landing at about 7
    // units/s downwards reads as roughly +7.
    const Collision& c = log->lastEnter;
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.transform, floor->transform());
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GE(c.contactCount, 1);
    // Normals point from the other object towards the one being told: up for the ball here, down
    // for the floor below.
    EXPECT_GT(c.GetContact(0).normal.y, 0.99f);
    EXPECT_NEAR(c.GetContact(c.contactCount - 1).point.y, 0.0f, 0.1f) << "about the floor's top";
    EXPECT_EQ(c.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    // The ground rises towards a body landing on it.
    EXPECT_GT(c.relativeVelocity.y, 3.0f);

    // The static side hears of it too, seen from below.
    ASSERT_EQ(floorLog->lines, std::vector<std::string>{"collision-enter:Ball"});
    EXPECT_LT(floorLog->lastEnter.GetContact(0).normal.y, -0.99f);
    EXPECT_EQ(floorLog->lastEnter.rigidbody, ball->GetComponent<Rigidbody>());

    // 60 frames of 1/60 s hold about 50 fixed steps, so more than 30 stays means the resting
    // contact is reported for most of them.
    Frames(60);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "rests on the floor";
    EXPECT_EQ(log->lines.size(), 1u) << "no second enter while resting";
    EXPECT_GT(log->stays, 30);
}

TEST_F(PhysicsContacts, KinematicCapsuleMovedThroughTriggerEntersAndExitsOnce) {
    GameObject* runner = Runner(vec3(0, 0, -5), true);
    auto* runnerLog = runner->AddComponent<ContactLog>();  // on the body's object, not the collider's
    GameObject* coin = Box("Coin", vec3(0, 1, 0), vec3(1, 1, 1), 0, true);
    auto* coinLog = coin->AddComponent<ContactLog>();

    // A frame of 1/50 s matches one fixed step, so each step sees a move of 0.1. The coin spans z
    // -0.5 to 0.5 and the capsule's radius is 0.5, so they overlap while the runner's z is between
    // -1 and 1.
    for (int i = 0; i < 100; ++i) {
        runner->transform()->SetPosition(vec3(0, 0, -5 + i * 0.1f));
        world.Frame(1 / 50.f);
    }
    EXPECT_EQ(runnerLog->lines, (std::vector<std::string>{"trigger-enter:Coin", "trigger-exit:Coin"}));
    EXPECT_EQ(coinLog->lines, (std::vector<std::string>{"trigger-enter:myCollider", "trigger-exit:myCollider"}));
    // About 1 + 2 × 0.5 units of travel inside, at 0.1 a step.
    EXPECT_GE(runnerLog->stays, 10);
    EXPECT_LE(runnerLog->stays, 30);
}

TEST_F(PhysicsContacts, KinematicBodyGetsSolidContactsWithStaticColliders) {
    GameObject* runner = Runner(vec3(0, 0, -5), true);
    auto* log = runner->AddComponent<ContactLog>();
    GameObject* wall = Box("Train", vec3(0, 1, 0), vec3(2, 2, 2), LayerMask::NameToLayer("RNK-Barrier"));
    auto* wallLog = wall->AddComponent<ContactLog>();
    // The train's face is at z = -1, so the capsule touches it at z = -1.5, around i = 35. The
    // loop ends at -1.1, still overlapping: one enter, and the runner is not pushed out.
    for (int i = 0; i < 40; ++i) {
        runner->transform()->SetPosition(vec3(0, 0, -5 + i * 0.1f));
        world.Frame(1 / 50.f);
    }
    ASSERT_EQ(log->Count("collision-enter:Train"), 1);
    // The runner runs into the train's face: the normal pushes it back along -z.
    EXPECT_LT(log->lastEnter.GetContact(0).normal.z, -0.9f);
    EXPECT_EQ(wallLog->Count("collision-enter:myCollider"), 1);
    EXPECT_EQ(wallLog->lastEnter.rigidbody, runner->GetComponent<Rigidbody>());
    // A kinematic body is not pushed: it stays where the game put it.
    EXPECT_NEAR(runner->transform()->position().z, -5 + 39 * 0.1f, 1e-4f);
}

TEST_F(PhysicsContacts, RunnerCarriedAcrossTileSeamsStaysOnTheGround) {
    // The track is 50-unit tiles moved under a runner that stays at z = 0. At each seam the
    // next tile's enter must come before the last tile's exit, so the runner never thinks it
    // walked off an edge.
    GameObject* track = world.CreateObject("Track");
    for (int i = 0; i < 6; ++i) {
        GameObject* tile = world.CreateObject("Tile" + std::to_string(i), track->transform());
        // Tiles 50 long at a spacing of 50 meet end to end, with tops at y = 0. Tile0 is centred
        // on the runner and covers z -25 to 25.
        tile->transform()->SetLocalPosition(vec3(0, -0.5f, i * 50.0f));
        tile->AddComponent<BoxCollider>(vec3(15, 1, 50));
    }
    GameObject* runner = Runner(vec3(0, 0.05f, 0), false);
    auto* log = runner->AddComponent<ContactLog>();
    Frames(30);
    ASSERT_EQ(log->lines, std::vector<std::string>{"collision-enter:Tile0"});
    float lowest = 1, highest = -1;
    // The track ends 199.5 units back, which carries the seams at 25, 75, 125 and 175 past the
    // runner but not the one at 225: four seams, as the expected list has it.
    for (int step = 0; step < 400; ++step) {
        track->transform()->SetPosition(vec3(0, 0, -0.5f * step));
        world.FixedStep();
        float y = runner->transform()->position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GT(lowest, -0.05f);
    EXPECT_LT(highest, 0.1f);
    std::vector<std::string> expected = {"collision-enter:Tile0"};
    for (int i = 1; i <= 4; ++i) {
        expected.push_back("collision-enter:Tile" + std::to_string(i));
        expected.push_back("collision-exit:Tile" + std::to_string(i - 1));
    }
    EXPECT_EQ(log->lines, expected);
}

TEST_F(PhysicsContacts, StaticVolumesNeverReportEachOther) {
    // Track pieces overlap all the time; only bodies make contacts.
    GameObject* a = Box("TileA", vec3(0, 0, 0), vec3(4, 1, 4));
    auto* log = a->AddComponent<ContactLog>();
    Box("TileB", vec3(1, 0, 1), vec3(4, 1, 4));
    Box("Zone", vec3(0, 0, 0), vec3(2, 2, 2), 0, true);
    Frames(10);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_EQ(log->stays, 0);
}

TEST_F(PhysicsContacts, HidingATouchedColliderRaisesExitAndRemovesItFromTheWorld) {
    // leave takes the coin out of the physics world in one way and back undoes exactly that. Both
    // receive the coin; the parent case climbs to the segment itself.
    struct Case {
        const char* how;
        void (*leave)(GameObject*);
        void (*back)(GameObject*);
    };
    const Case cases[] = {
        {"object hidden", [](GameObject* o) { o->SetActive(false); }, [](GameObject* o) { o->SetActive(true); }},
        {"parent hidden", [](GameObject* o) { o->transform()->parent()->gameObject()->SetActive(false); },
         [](GameObject* o) { o->transform()->parent()->gameObject()->SetActive(true); }},
        {"collider disabled", [](GameObject* o) { o->GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject* o) { o->GetComponent<Collider>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        World local;
        GameObject* runner = local.CreateObject("Runner");
        runner->AddComponent<Rigidbody>()->SetKinematic(true);
        runner->AddComponent<SphereCollider>(0.5f);
        auto* log = runner->AddComponent<ContactLog>();
        GameObject* segment = local.CreateObject("Segment");
        GameObject* coin = local.CreateObject("Coin", segment->transform());
        coin->AddComponent<BoxCollider>(vec3(2))->SetTrigger(true);
        PhysicsWorld& pw = PhysicsWorld::Attach(local);
        for (int i = 0; i < 3; ++i) local.Frame(1 / 50.f);
        ASSERT_EQ(log->lines, std::vector<std::string>{"trigger-enter:Coin"});
        RaycastHit hit;
        // The ray comes down from y = 5. The coin's top is at 1 and the sphere's at 0.5, so the
        // coin is met first while it is present. hit is reset so an earlier result cannot be read
        // again, and Collide is needed because the coin is a trigger.
        auto probe = [&] {
            hit = {};
            pw.Raycast(vec3(0, 5, 0), vec3(0, -1, 0), &hit, 100, Physics::AllLayers, QueryTriggerInteraction::Collide);
            return hit.gameObject();
        };
        ASSERT_EQ(probe(), coin);

        c.leave(coin);
        // No frame has run since leave(): queries must lose the collider at once, while the exit
        // event waits for the next frame.
        EXPECT_FALSE(coin->GetComponent<Collider>()->IsInPhysicsWorld());
        EXPECT_EQ(probe(), runner) << "the ray now meets the runner's sphere below the coin";
        std::vector<Collider*> found;
        pw.OverlapSphere(vec3(0), 0.1f, found, Physics::AllLayers, QueryTriggerInteraction::Collide);
        EXPECT_EQ(found.size(), 1u);
        local.Frame(1 / 50.f);
        EXPECT_EQ(log->lines, (std::vector<std::string>{"trigger-enter:Coin", "trigger-exit:Coin"}));

        // Cleared so that the new enter stands alone; showing the coin again is a fresh contact,
        // not a continued one.
        log->lines.clear();
        c.back(coin);
        local.Frame(1 / 50.f);
        EXPECT_EQ(log->lines, std::vector<std::string>{"trigger-enter:Coin"}) << "a pooled pickup shown again";
    }
}

TEST_F(PhysicsContacts, PickupHidingItselfOnEntryGetsNoMoreEvents) {
    // Deactivates its own object inside the callback, while the contact is still being delivered.
    struct HideOnEntry : Component {
        int entries = 0, stays = 0;
        void OnTriggerEnter(Collider*) override {
            ++entries;
            gameObject()->SetActive(false);
        }
        void OnTriggerStay(Collider*) override { ++stays; }
    };
    GameObject* runner = Runner(vec3(0), true);
    auto* log = runner->AddComponent<ContactLog>();
    GameObject* coin = Box("Coin", vec3(0, 1, 0), vec3(1), 0, true);
    auto* hide = coin->AddComponent<HideOnEntry>();
    Frames(10);
    EXPECT_EQ(hide->entries, 1);
    EXPECT_EQ(hide->stays, 0);
    // Hiding is not destroying: the runner still gets a matching exit, with no stay between the
    // two.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"trigger-enter:Coin", "trigger-exit:Coin"}));
    EXPECT_EQ(log->stays, 0);
}

TEST_F(PhysicsContacts, DestroyedColliderIsNeverReportedAfterwards) {
    GameObject* runner = Runner(vec3(0), true);
    auto* log = runner->AddComponent<ContactLog>();
    GameObject* coin = Box("Coin", vec3(0, 1, 0), vec3(1), 0, true);
    GameObject* block = Box("Block", vec3(0, 1, 0.6f), vec3(1));
    Frames(3);
    ASSERT_EQ(log->Count("trigger-enter:Coin"), 1);
    ASSERT_EQ(log->Count("collision-enter:Block"), 1);
    // Kept for comparing addresses alone; after the flush these pointers must not be dereferenced.
    Collider* coinCollider = coin->GetComponent<Collider>();
    Collider* blockCollider = block->GetComponent<Collider>();

    world.Destroy(coin);
    world.Destroy(block);
    world.FlushDestroyed();
    // The enters above recorded both colliders, so the log is emptied first and whatever it holds
    // later was reported after the destruction.
    log->others.clear();
    log->lines.clear();
    Frames(5);
    for (Collider* o : log->others) {
        EXPECT_NE(o, coinCollider);
        EXPECT_NE(o, blockCollider);
    }
    // Unlike hiding, destroying a collider raises no exit.
    EXPECT_TRUE(log->lines.empty());
    EXPECT_EQ(physics().colliderCount(), 1);
}

TEST_F(PhysicsContacts, DestroyedDuringDeliveryStopsTheOtherSidesEvent) {
    // The first side's handler destroys the pair's second collider (a component removed at once):
    // that collider must not be handed to anyone afterwards.
    struct RemoveOther : Component {
        void OnTriggerEnter(Collider* other) override { other->gameObject()->RemoveComponent(other); }
    };
    GameObject* coin = Box("Coin", vec3(0, 1, 0), vec3(1), 0, true);  // created first: lower serial
    coin->AddComponent<RemoveOther>();
    GameObject* runner = Runner(vec3(0), true);
    auto* log = runner->AddComponent<ContactLog>();
    Frames(3);
    // The coin's side is served first, so the runner's own enter is still due when its collider
    // goes, and it must be dropped.
    EXPECT_TRUE(log->lines.empty());
    EXPECT_EQ(physics().colliderCount(), 1);
}

TEST_F(PhysicsContacts, ChildColliderEventsReachBothItsObjectAndTheBodysObject) {
    GameObject* runner = Runner(vec3(0), true);
    auto* bodyLog = runner->AddComponent<ContactLog>();
    auto* colliderLog = runner->transform()->Find("myCollider")->gameObject()->AddComponent<ContactLog>();
    Box("Coin", vec3(0, 1, 0), vec3(1), 0, true);
    Frames(3);
    EXPECT_EQ(bodyLog->lines, std::vector<std::string>{"trigger-enter:Coin"});
    EXPECT_EQ(colliderLog->lines, std::vector<std::string>{"trigger-enter:Coin"});
}

TEST_F(PhysicsContacts, BodysTriggerTravelsWithTheBody) {
    // A sensing zone under a falling body, like a magnet around the runner.
    GameObject* runner = Runner(vec3(0, 10, 0), false);
    auto* log = runner->AddComponent<ContactLog>();
    GameObject* zone = world.CreateObject("Sense", runner->transform());
    zone->AddComponent<SphereCollider>(1.0f)->SetTrigger(true);
    GameObject* coin = Box("Coin", vec3(0, 5, 0), vec3(0.5f), 0, true);
    auto* coinLog = coin->AddComponent<ContactLog>();
    // In 2 s the runner falls nearly 20 units, well past the coin at y = 5. It passes at about 10
    // units/s, or 0.2 a step, so neither the zone nor the capsule can skip over the coin between
    // steps.
    for (int i = 0; i < 120; ++i) world.Frame(1 / 60.f);
    // One pair each for the zone and the capsule, both reported to the body's object.
    EXPECT_EQ(log->Count("trigger-enter:Coin"), 2);
    EXPECT_EQ(log->Count("trigger-exit:Coin"), 2);
    EXPECT_EQ(coinLog->Count("trigger-enter:Sense"), 1);
    EXPECT_EQ(coinLog->Count("trigger-exit:Sense"), 1);
    EXPECT_LT(runner->transform()->position().y, 0.0f) << "the trigger does not hold the body up";
}

TEST_F(PhysicsContacts, IgnoredLayerPairsMakeNoContactsAndNoEvents) {
    int hero = LayerMask::NameToLayer("RNK-Hero");
    int barrier = LayerMask::NameToLayer("RNK-Barrier");
    physics().IgnoreLayerCollision(hero, barrier);
    // Asked with the layers swapped: ignoring works both ways round.
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(barrier, hero));
    Box("Floor", vec3(0, -0.5f, 0), vec3(10, 1, 10), barrier);
    GameObject* runner = Runner(vec3(0, 1, 0), false);
    auto* log = runner->AddComponent<ContactLog>();
    Frames(60);
    EXPECT_TRUE(log->lines.empty());
    EXPECT_LT(runner->transform()->position().y, -1.0f) << "fell through the ignored floor";

    physics().IgnoreLayerCollision(hero, barrier, false);
    // After a second of falling the runner is wholly below the first floor, so restoring the pair
    // cannot catch it there. This floor's top is at -20, about another second down.
    Box("Floor2", vec3(0, -20.5f, 0), vec3(10, 1, 10), barrier);
    Frames(120);
    EXPECT_EQ(log->Count("collision-enter:Floor2"), 1);
}

TEST_F(PhysicsContacts, LayerChangeAtRunTimeTakesEffectAtTheNextStep) {
    int hero = LayerMask::NameToLayer("RNK-Hero");
    int terrain = LayerMask::NameToLayer("RNK-Terrain");
    physics().IgnoreLayerCollision(hero, terrain);
    GameObject* zone = Box("Zone", vec3(0, 1, 0), vec3(2), 0, true);
    GameObject* runner = Runner(vec3(0), true);
    auto* log = runner->AddComponent<ContactLog>();
    Frames(3);
    ASSERT_EQ(log->Count("trigger-enter:Zone"), 1);
    // The pair begins with the zone on the Default layer, which is not ignored. Changing the layer
    // while they overlap has to end the contact, and the runner hears an ordinary exit.
    zone->layer = terrain;
    Frames(3);
    EXPECT_EQ(log->Count("trigger-exit:Zone"), 1);
}

TEST_F(PhysicsContacts, CompoundBodyReportsWhichOfItsCollidersTouched) {
    GameObject* floor = Box("Floor", vec3(0, -0.5f, 0), vec3(20, 1, 20));
    (void)floor;
    GameObject* cart = world.CreateObject("Cart");
    cart->transform()->SetPosition(vec3(0, 2, 0));
    // Rotation is frozen by default, which keeps the cart level although Low touches 2 units off
    // centre. The height difference checked at the end, 0.5 - (-0.5) = 1, depends on it.
    cart->AddComponent<Rigidbody>();
    auto* log = cart->AddComponent<ContactLog>();
    GameObject* low = world.CreateObject("Low", cart->transform());
    low->transform()->SetLocalPosition(vec3(-2, -0.5f, 0));
    low->AddComponent<SphereCollider>(0.5f);
    GameObject* high = world.CreateObject("High", cart->transform());
    high->transform()->SetLocalPosition(vec3(2, 0.5f, 0));
    high->AddComponent<SphereCollider>(0.5f);
    for (int i = 0; i < 120 && log->lines.empty(); ++i) world.Frame(1 / 60.f);
    ASSERT_EQ(log->lines, std::vector<std::string>{"collision-enter:Floor"});
    EXPECT_EQ(log->lastEnter.thisCollider, low->GetComponent<Collider>());
    // Both spheres move with the one body.
    EXPECT_NEAR(high->transform()->position().y - low->transform()->position().y, 1.0f, 1e-3f);
}

TEST_F(PhysicsContacts, SameSceneGivesTheSameEventsAndPoses) {
    // Builds everything in its own World and returns the event lines and final positions as one
    // string, so two runs share no scene objects.
    auto run = [] {
        World w;
        std::string trace;
        GameObject* floor = w.CreateObject("Floor");
        floor->transform()->SetPosition(vec3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>(vec3(30, 1, 30));
        std::vector<GameObject*> balls;
        for (int i = 0; i < 6; ++i) {
            GameObject* b = w.CreateObject("Ball" + std::to_string(i));
            // Neighbouring centres are at least 1.2 apart and the radius is 0.5, so no ball starts
            // inside another.
            b->transform()->SetPosition(vec3(i * 0.7f - 2, 2 + i * 0.9f, (i % 3) * 0.4f));
            b->AddComponent<SphereCollider>(0.5f);
            Rigidbody* rb = b->AddComponent<Rigidbody>();
            rb->SetConstraints(RigidbodyConstraints::None);
            b->AddComponent<ContactLog>();
            balls.push_back(b);
        }
        for (int f = 0; f < 200; ++f) w.Frame(1 / 60.f);
        for (GameObject* b : balls) {
            for (const auto& l : b->GetComponent<ContactLog>()->lines) trace += l + ";";
            vec3 p = b->transform()->position();
            trace += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "|";
        }
        return trace;
    };
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace physics_test
