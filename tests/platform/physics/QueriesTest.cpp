/*
 * Checks what rays, sphere casts and overlap queries report, and when they notice a change. Scenes
 * place boxes, spheres and capsules where distances are easy to work out, then ask the static
 * Physics functions or a PhysicsWorld directly and compare collider, distance, point and normal. A
 * new collider shows in queries at once, but scaling or resizing one waits for the next step, and
 * a move waits for a step or a SyncTransforms call. bounds() follows a moved transform without
 * either. Sphere casts skip triggers unless asked for them, while overlap queries include them by
 * default.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using PhysicsQueries = PhysicsTest;

// Layer numbers are bit positions in masks, so the game's 8, 9 and 10 must not shift: the mask for
// the first two is 256 + 512 = 768. Unknown names give -1, and a number without a layer gives an
// empty name.
TEST(PhysicsLayers, GameLayersHaveFixedNamesAndMasks) {
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics::NameToLayer("RNK-Barrier"), 8);
    EXPECT_EQ(Physics::NameToLayer("RNK-Terrain"), 9);
    EXPECT_EQ(Physics::NameToLayer("RNK-Hero"), 10);
    EXPECT_EQ(Physics::NameToLayer("No Such Layer"), -1);
    EXPECT_EQ(Physics::LayerToName(9), "RNK-Terrain");
    EXPECT_EQ(Physics::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask({"RNK-Barrier", "RNK-Terrain"}), (1 << 8) | (1 << 9));

    Log::SetCapture(true);
    // The unknown name adds no bit and is logged; the valid one still counts.
    EXPECT_EQ(LayerMask::GetMask({"RNK-Hero", "Typo"}), 1 << 10);
    EXPECT_NE(Log::TakeCaptured().find("Typo"), std::string::npos);
    EXPECT_FALSE(LayerMask::DefineLayer(9, "Other")) << "taken slot";
    EXPECT_FALSE(LayerMask::DefineLayer(3, "Engine")) << "engine slots are not the game's";
    EXPECT_FALSE(LayerMask::DefineLayer(20, "RNK-Hero")) << "name already used";
    Log::SetCapture(false);
}

TEST_F(PhysicsQueries, RaysHonourLayerMasksAndTriggers) {
    int barrier = LayerMask::NameToLayer("RNK-Barrier");
    int terrain = LayerMask::NameToLayer("RNK-Terrain");
    // Tops lie at y = 0, 3, 6 and 8 in this order, so a ray from y = 10 meets them at 10, 7, 4 and
    // 2.
    Box("Ground", vec3(0, -0.5f, 0), vec3(10, 1, 10), terrain);
    Box("Train", vec3(0, 2, 0), vec3(2, 2, 2), barrier);
    Box("CoinZone", vec3(0, 5, 0), vec3(2, 2, 2), 0, true);
    Box("Skip", vec3(0, 7, 0), vec3(2, 2, 2), 2);  // "Ignore Raycast"

    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const vec3 from(0, 10, 0), down(0, -1, 0);
    const Case cases[] = {
        {"default mask skips Ignore Raycast and triggers", Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Ignore, "Train", 7},
        {"triggers asked for", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, "CoinZone", 4},
        {"every layer", Physics::AllLayers, QueryTriggerInteraction::Ignore, "Skip", 2},
        {"terrain only", 1 << terrain, QueryTriggerInteraction::Ignore, "Ground", 10},
        {"terrain only, triggers asked for: the trigger is on Default", 1 << terrain,
         QueryTriggerInteraction::Collide, "Ground", 10},
        {"nothing", 0, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    // No step yet: colliders are visible from the moment they are added, and the zone counts
    // as a trigger from the moment it was made one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool got = Physics::Raycast(from, down, hit, Physics::Infinity, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(got);
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(hit.gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.y, from.y - c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
}

TEST_F(PhysicsQueries, RayLengthDirectionAndAllHits) {
    Box("Near", vec3(0, 0, 5), vec3(2));
    Box("Far", vec3(0, 0, 10), vec3(2));
    Steps(1);
    RaycastHit hit;
    // Near's face is at z = 5 - 1 = 4, so 3.99 and 4.0 test the two sides of the length limit.
    EXPECT_FALSE(Physics::Raycast(vec3(0), vec3(0, 0, 1), hit, 3.99f)) << "stops short of the near face";
    EXPECT_TRUE(Physics::Raycast(vec3(0), vec3(0, 0, 1), hit, 4.0f)) << "reaching the face counts";
    // A direction of length 25 must give the distance in world units, 4, not 4/25.
    EXPECT_TRUE(Physics::Raycast(vec3(0), vec3(0, 0, 25), hit)) << "the direction need not be unit";
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f) << "normal faces the ray";
    EXPECT_FALSE(Physics::Raycast(vec3(0), vec3(0), hit)) << "no direction, no hit";
    EXPECT_FALSE(Physics::Raycast(vec3(0), vec3(0, 0, -1), hit)) << "boxes behind the origin";

    // Results come nearest first. The ray enters Far at z = 9; leaving Near at 6 adds no second
    // hit.
    auto all = Physics::RaycastAll(vec3(0), vec3(0, 0, 1));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject()->name(), "Near");
    EXPECT_EQ(all[1].gameObject()->name(), "Far");
    EXPECT_NEAR(all[1].distance, 9.0f, 1e-5f);
}

TEST_F(PhysicsQueries, RayStartingInsideAVolumeDoesNotSeeIt) {
    // The runner's ground probe starts inside its own collider.
    GameObject* runner = Runner(vec3(0), false);
    Box("Ground", vec3(0, -0.5f, 0), vec3(10, 1, 10));
    Box("Roof", vec3(0, 6, 0), vec3(10, 1, 10));
    Sphere("Ball", vec3(10, 1, 0), 1);
    GameObject* capsuleBox = world.CreateObject("Pole");
    capsuleBox->transform()->SetPosition(vec3(-10, 1, 0));
    // The last argument picks the axis, here 2 for z: the capsule covers z from -2 to 2, with its
    // caps beyond 1.5.
    capsuleBox->AddComponent<CapsuleCollider>(0.5f, 4.0f, 2);
    Steps(1);
    RaycastHit hit;
    // One unit up is the middle of the runner's capsule, so both rays have to pass out through its
    // wall unseen.
    vec3 probe = runner->transform()->position() + vec3(0, 1, 0);
    ASSERT_TRUE(Physics::Raycast(probe, vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Ground");
    ASSERT_TRUE(Physics::Raycast(probe, vec3(0, 1, 0), hit));
    EXPECT_EQ(hit.gameObject()->name(), "Roof");
    EXPECT_FALSE(Physics::Raycast(vec3(10, 1, 0), vec3(1, 0, 0), hit)) << "from the ball's centre";
    EXPECT_FALSE(Physics::Raycast(vec3(-10, 1, 1.9f), vec3(0, 0, -1), hit, 10)) << "from inside the capsule's cap";
    EXPECT_TRUE(Physics::Raycast(vec3(-10, 1, 3), vec3(0, 0, -1), hit, 10));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f) << "the capsule is 4 long along z, caps included";
}

TEST_F(PhysicsQueries, EveryRayHitsALongFloorBox) {
    // Bullet's own ray test misses a third of these on a floor 800 long; the track keeps its
    // tiles at 50 or less for contacts, but rays must not depend on it.
    Box("LongFloor", vec3(0, -0.5f, 0), vec3(15, 1, 800), LayerMask::NameToLayer("RNK-Terrain"));
    Steps(1);
    int misses = 0;
    // z runs from -399 to about 398 and x from -7 to 7, so all 400 rays fall inside the 15 by 800
    // top.
    for (int i = 0; i < 400; ++i) {
        float z = -399.0f + i * 1.997f;
        float x = -7.0f + (i % 15);
        RaycastHit hit;
        // A hit at the wrong height counts as a miss too.
        if (!Physics::Raycast(vec3(x, 3.3f, z), vec3(0, -1, 0), hit) || std::fabs(hit.point.y) > 1e-3f) ++misses;
    }
    EXPECT_EQ(misses, 0);
}

TEST_F(PhysicsQueries, RaysHitCapsulesAndSpheresOnTheirSurface) {
    Sphere("Ball", vec3(0, 0, 10), 2);
    GameObject* pole = world.CreateObject("Pole");
    pole->transform()->SetPosition(vec3(5, 0, 0));
    // Axis 1 is y, so the pole reaches from -1.5 to 1.5, caps included.
    pole->AddComponent<CapsuleCollider>(0.5f, 3.0f, 1);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(vec3(0, 0, 0), vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(vec3(0, 0, 0), vec3(1, 0, 0), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f) << "side of the capsule";
    ASSERT_TRUE(Physics::Raycast(vec3(5, 5, 0), vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f) << "top of the cap";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast(vec3(5, 5, 0.51f), vec3(0, -1, 0), hit)) << "just beside it";
}

TEST_F(PhysicsQueries, OverlapSphereFindsCollidersInRangeOnly) {
    int barrier = LayerMask::NameToLayer("RNK-Barrier");
    Box("BoxIn", vec3(3.4f, 0, 0), vec3(1), barrier);         // near face at 2.9
    Box("BoxOut", vec3(-3.6f, 0, 0), vec3(1), barrier);       // near face at 3.1
    Box("CornerOut", vec3(2.7f, 2.7f, 0), vec3(1));           // box overlaps the ball's box; corner 3.11 away
    Sphere("SphereIn", vec3(0, 0, 3.9f), 1);                  // surface at 2.9
    Sphere("SphereOut", vec3(0, 0, -4.1f), 1);                // surface at 3.1
    GameObject* pole = world.CreateObject("CapsuleIn");
    pole->transform()->SetPosition(vec3(0, -3.3f, 0));
    pole->AddComponent<CapsuleCollider>(0.4f, 4.0f, 0);       // lies along x, 2.9 below
    Box("Pickup", vec3(0, 2.5f, 0), vec3(1), 0, true);
    Steps(1);

    // Sorted, so the checks do not depend on the order in which colliders are found.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere(vec3(0), 3.0f)),
              (std::vector<std::string>{"BoxIn", "CapsuleIn", "Pickup", "SphereIn"}))
        << "pickups are triggers and found by default";
    EXPECT_EQ(names(Physics::OverlapSphere(vec3(0), 3.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"BoxIn", "CapsuleIn", "SphereIn"}));
    EXPECT_EQ(names(Physics::OverlapSphere(vec3(0), 3.0f, 1 << barrier)), std::vector<std::string>{"BoxIn"});
    // Pickup comes nearest, 2.0 from the centre, so radius 1 reaches nothing.
    EXPECT_TRUE(Physics::OverlapSphere(vec3(0), 1.0f).empty());
    EXPECT_TRUE(Physics::CheckSphere(vec3(0), 3.0f));
    EXPECT_FALSE(Physics::CheckSphere(vec3(0, 0, 20), 3.0f));

    std::vector<Collider*> reused;
    EXPECT_EQ(Physics::OverlapSphere(vec3(0), 100.0f, reused), 7);
    // The same vector goes in holding seven entries; a call that finds nothing has to clear it.
    EXPECT_EQ(Physics::OverlapSphere(vec3(0), 1.0f, reused), 0);
    EXPECT_TRUE(reused.empty());
}

TEST_F(PhysicsQueries, MovedColliderIsFoundAtItsNewPlaceAfterTheNextStep) {
    GameObject* segment = world.CreateObject("Segment");
    GameObject* train = Box("Train", vec3(0, 1, 20), vec3(2));
    // The segment is still at the origin, so parenting does not shift the train.
    train->transform()->SetParent(segment->transform());
    Steps(1);
    auto hitsAt = [](float z) {
        RaycastHit hit;
        return Physics::Raycast(vec3(0, 5, z), vec3(0, -1, 0), hit) && hit.gameObject()->name() == "Train";
    };
    ASSERT_TRUE(hitsAt(20));
    // The track moves the segment, not the train itself.
    segment->transform()->SetPosition(vec3(0, 0, -15));
    EXPECT_TRUE(hitsAt(20)) << "queries see the last step";
    Steps(1);
    EXPECT_FALSE(hitsAt(20));
    EXPECT_TRUE(hitsAt(5));

    // The first move took the train from z = 20 to 5; with the segment at -25 it goes to -5. No
    // step runs this time.
    segment->transform()->SetPosition(vec3(0, 0, -25));
    Physics::SyncTransforms();
    EXPECT_TRUE(hitsAt(-5)) << "SyncTransforms brings queries up to date at once";
    // Bounds follow the transform as it stands.
    EXPECT_NEAR(train->GetComponent<Collider>()->bounds().center.z, -5.0f, 1e-4f);
}

TEST_F(PhysicsQueries, ShrinkingTheRunnersColliderChangesWhatARayHits) {
    // The roll halves the collider's local y scale and local height.
    GameObject* runner = Runner(vec3(0), false);
    // Without this the runner would fall during the steps and the fixed ray heights would no
    // longer fit.
    runner->GetComponent<Rigidbody>()->SetUseGravity(false);
    Transform* col = runner->transform()->Find("myCollider");
    Steps(1);
    // At y = 1.2 the ray meets the standing capsule, 0 to 2, on its straight side at x = -0.5.
    // Halved and lowered it covers 0 to 1, and the same ray passes over.
    const vec3 from(-5, 1.2f, 0), right(1, 0, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(from, right, hit));
    EXPECT_EQ(hit.gameObject(), col->gameObject());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    col->SetLocalScale(vec3(1, 0.5f, 1));
    col->SetLocalPosition(vec3(0, 0.5f, 0));
    EXPECT_TRUE(Physics::Raycast(from, right, hit)) << "not before the next step";
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(from, right, hit)) << "the rolled runner is 1 tall";
    EXPECT_TRUE(Physics::Raycast(vec3(-5, 0.5f, 0), right, hit));
    EXPECT_NEAR(col->gameObject()->GetComponent<Collider>()->bounds().max().y, 1.0f, 1e-3f);

    col->SetLocalScale(vec3(1));
    col->SetLocalPosition(vec3(0, 1, 0));
    Steps(1);
    EXPECT_TRUE(Physics::Raycast(from, right, hit));
}

TEST_F(PhysicsQueries, SizeCentreAndScaleChangesShowAfterTheNextStep) {
    struct Case {
        const char* what;
        // Receives the block; two of the changes act on its parent instead, which must reach the
        // collider just the same.
        void (*change)(GameObject* block);
        float topAfter;  // the block's top as a ray from above sees it
    };
    // The block starts 2 high around the origin, top at 1. Height 4 gives 2, a centre 0.5 higher
    // gives 1.5, scale 3 gives 3 and a parent scale of 0.5 gives 0.5. Turning the parent over
    // leaves the symmetric box at 1, which catches bounds with top and bottom swapped.
    const Case cases[] = {
        {"size", [](GameObject* o) { o->GetComponent<BoxCollider>()->SetSize(vec3(2, 4, 2)); }, 2.0f},
        {"centre", [](GameObject* o) { o->GetComponent<BoxCollider>()->SetCenter(vec3(0, 0.5f, 0)); }, 1.5f},
        {"own scale", [](GameObject* o) { o->transform()->SetLocalScale(vec3(1, 3, 1)); }, 3.0f},
        {"parent scale", [](GameObject* o) { o->transform()->parent()->SetLocalScale(vec3(1, 0.5f, 1)); }, 0.5f},
        {"parent turned over", [](GameObject* o) { o->transform()->parent()->SetLocalEulerAngles(vec3(180, 0, 0)); }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject* holder = w.CreateObject("Holder");
        GameObject* block = w.CreateObject("Block", holder->transform());
        block->AddComponent<BoxCollider>(vec3(2));
        PhysicsWorld& pw = PhysicsWorld::Attach(w);
        pw.Step(0.02f);
        RaycastHit hit;
        ASSERT_TRUE(pw.Raycast(vec3(0.5f, 10, 0.5f), vec3(0, -1, 0), &hit, 100, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
        c.change(block);
        pw.Step(0.02f);
        ASSERT_TRUE(pw.Raycast(vec3(0.5f, 10, 0.5f), vec3(0, -1, 0), &hit, 100, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.point.y, c.topAfter, 1e-4f);
        // bounds() must agree with what the ray sees.
        EXPECT_NEAR(block->GetComponent<Collider>()->bounds().max().y, c.topAfter, 1e-4f);
    }
}

TEST_F(PhysicsQueries, ShrunkColliderStillLandsTheBody) {
    // A shrunk body collider must be the one Bullet simulates, not only the one rays see.
    Box("Floor", vec3(0, -0.5f, 0), vec3(10, 1, 10));
    GameObject* runner = Runner(vec3(0, 2, 0), false);
    Transform* col = runner->transform()->Find("myCollider");
    col->SetLocalScale(vec3(1, 0.5f, 1));
    col->SetLocalPosition(vec3(0, 0.5f, 0));
    // The fall of 2 units takes about 0.64 s, leaving more than a second to settle. The shrunk
    // capsule's foot is level with the root, so the root rests at 0; at full height around the
    // same centre it would stop 0.5 higher.
    Frames(120);
    EXPECT_NEAR(runner->transform()->position().y, 0.0f, 0.05f);
    EXPECT_NEAR(col->gameObject()->GetComponent<Collider>()->bounds().min().y, 0.0f, 0.05f);
}

TEST_F(PhysicsQueries, SphereCastMeetsTheFirstVolumeAlongItsPath) {
    Box("Wall", vec3(0, 0, 10), vec3(4, 4, 1));
    Box("Zone", vec3(0, 0, 5), vec3(4, 4, 1), 0, true);
    Box("Start", vec3(0, 0, 0), vec3(1));
    Steps(1);
    RaycastHit hit;
    // The distance is how far the sphere's centre travels: the wall's face is at 9.5, less the
    // radius 0.5 gives 9.0. The zone's face at 4.5 gives 4 in the same way, so it comes first once
    // triggers count.
    ASSERT_TRUE(Physics::SphereCast(vec3(0), 0.5f, vec3(0, 0, 1), hit, 50));
    EXPECT_EQ(hit.gameObject()->name(), "Wall") << "skips the trigger and the box it starts in";
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
    ASSERT_TRUE(Physics::SphereCast(vec3(0), 0.5f, vec3(0, 0, 1), hit, 50, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "Zone");
    // At x = 3 the sphere covers 2.5 to 3.5, clear of the wall's edge at 2.
    EXPECT_FALSE(Physics::SphereCast(vec3(3, 0, 0), 0.5f, vec3(0, 0, 1), hit, 50)) << "passes beside";
}

TEST_F(PhysicsQueries, NoPhysicsWorldMeansNoHits) {
    World other;  // the current world has no colliders and no physics world yet
    // Get() looks without creating a physics world, so this check does not spoil the setup.
    ASSERT_EQ(PhysicsWorld::Get(other), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(vec3(0), vec3(0, -1, 0), hit));
    EXPECT_TRUE(Physics::OverlapSphere(vec3(0), 10).empty());
    // Gravity reads as the default even without a physics world to hold it.
    EXPECT_EQ(Physics::gravity(), vec3(0, -9.81f, 0));
}

} // namespace
} // namespace physics_test
