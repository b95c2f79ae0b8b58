/*
 * Turns a segment design into a tree of objects: scenery meshes, floor and wall colliders,
 * obstacles, coins, pickups and music zones. Designs measure depth from the near end, while the
 * root's origin is the segment's centre, so placements go through Context::Z or a child shifted by
 * half the length. Build makes the root and its TerrainInformation first, then the scenery and
 * floor, then four containers that the obstacle, coin and pickup helpers fill. Obstacles that may
 * be absent get a replacement in a separate container, linked through their BarrierController.
 * GetStart runs last, on the finished tree.
 */
#include "run/SegmentBuilder.h"

#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "run/AudioInformation.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/ChangeLightFence.h"
#include "run/FallingObject.h"
#include "run/ItemInformation.h"
#include "run/MeshKit.h"
#include "run/RampLift.h"
#include "run/SegmentLibrary.h"
#include "run/TerrainInformation.h"
#include "run/ThemeLook.h"
#include "state/TypeItems.h"

using engine::GameObject;
using engine::vec3;
using engine::vec4;

namespace {

// Lane numbers are multiplied by this, so lane -1 is at x = -5, lane 0 at the centre and lane 1 at
// x = 5.
constexpr float kLane = 5.0f;
constexpr float kTile = 45.0f;          // floor and wall colliders stay short: long boxes make rays miss
constexpr float kWallColliderX = 8.0f;  // the runner bumps at x = 7.5 - half its width
constexpr float kCoinY = 1.1f;
constexpr float kAirY = 19.5f;
constexpr float kPickupY = 1.4f;

// An unknown layer name gives a negative number, which is no usable layer; such objects go on
// layer 0.
int Layer(const char* name) {
    int l = engine::LayerMask::NameToLayer(name);
    return l < 0 ? 0 : l;
}

// The 32-bit FNV-1a hash, with unsigned wraparound as part of the method. Unlike std::hash, it
// gives the same number for the same code on every platform, so a segment's scenery does not
// change between builds.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// The parent must not be null: it is dereferenced at once. The position is local to it.
GameObject* Child(engine::World& w, const std::string& name, GameObject* parent, vec3 local = vec3(0.0f)) {
    GameObject* o = w.CreateObject(name, parent->transform());
    o->transform()->SetLocalPosition(local);
    return o;
}

void AddRenderer(GameObject* o, engine::MeshPtr mesh, engine::MaterialPtr mat) {
    auto* r = o->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(mat));
    // Meshes built here are kept out of the shadow pass.
    r->castShadow = false;
}

// What each helper needs for one segment. It holds references, so it must not outlive the Build
// call that fills it. With a length of 90, `half` is 45 and a depth of 10 lies at local z = -35.
struct Context {
    engine::World& world;
    const SegmentDesign& design;
    const RunTuning& tuning;
    const ThemeLook& look;
    TerrainInformation* info;
    float half;  // half the length: depth d sits at local z = d - half
    float Z(float depth) const { return depth - half; }
};

// Builds a solid obstacle with its collider, mesh and controller. `depth` is the near edge, so the
// object's origin lands in the middle of its length: depth 20 and length 10 put it at depth 25.
// `chance` is a percentage passed on to the controller.
GameObject* MakeBarrier(Context& c, GameObject* parent, ObstacleKind kind, int lane, float depth, float length, float speed, int chance,
                        const std::string& name) {
    const RunTuning& t = c.tuning;
    GameObject* o = Child(c.world, name, parent, vec3(lane * kLane, 0, c.Z(depth + length / 2)));
    o->layer = Layer("RNK-Barrier");
    o->tag = ObstacleKindName(kind);
    auto* info = o->AddComponent<BarrierInformation>();
    info->typeFalling = TypeFalling::front;
    info->obstacleKind = kind;
    GameObject* mesh = Child(c.world, "Mesh", o);
    switch (kind) {
    case ObstacleKind::LowBarrier:
        o->AddComponent<engine::BoxCollider>(vec3(4.0f, t.lowBarrierHeight, length), vec3(0, t.lowBarrierHeight / 2, 0));
        AddRenderer(mesh, c.look.LowBarrierMesh(), ThemeLook::SolidMaterial());
        // One mesh serves each tuned height and is stretched to match the collider; at a height of
        // 1.3 the scale is exactly 1.
        mesh->transform()->SetLocalScale(vec3(1.0f, t.lowBarrierHeight / 1.3f, 1.0f));
        break;
    case ObstacleKind::HighBarrier: {
        // The box hangs over an opening: with a gap of 1.5 and a top of 4.5 it is 3 tall and
        // centred at 3, so the space from 0 to 1.5 stays free to roll through. A thickness below
        // 0.4 is raised to 0.4.
        float h = t.highBarrierTop - t.highBarrierGap;
        o->AddComponent<engine::BoxCollider>(vec3(4.2f, h, std::max(length, 0.4f)), vec3(0, t.highBarrierGap + h / 2, 0));
        AddRenderer(mesh, c.look.HighBarrierMesh(t.highBarrierGap, t.highBarrierTop), ThemeLook::SolidMaterial());
        // Replaces the `front` set above, so a runner hitting this hanging bar falls the other way
        // from one hitting a low obstacle.
        info->typeFalling = TypeFalling::back;
        break;
    }
    case ObstacleKind::Train:
    case ObstacleKind::MovingTrain: {
        bool moving = kind == ObstacleKind::MovingTrain;
        o->AddComponent<engine::BoxCollider>(vec3(t.trainWidth, t.trainHeight, length), vec3(0, t.trainHeight / 2, 0));
        AddRenderer(mesh, c.look.TrainMesh(length, t.trainHeight, t.trainWidth, moving), ThemeLook::SolidMaterial());
        break;
    }
    case ObstacleKind::Pillar: {
        float h = t.trainHeight + 1.8f;
        // The width follows the length up to 3.6, so a short pillar is square while a longer one
        // leaves the neighbouring lanes free.
        o->AddComponent<engine::BoxCollider>(vec3(std::min(length, 3.6f), h, length), vec3(0, h / 2, 0));
        AddRenderer(mesh, c.look.PillarMesh(length, h), ThemeLook::SolidMaterial());
        break;
    }
    // Ramps and falling objects have builders of their own and walls and blocks are made in Floor.
    // If one of these kinds came here, it would have a controller but no collider or visible mesh.
    case ObstacleKind::Ramp:
    case ObstacleKind::Falling:
    case ObstacleKind::Wall:
    case ObstacleKind::Block: break;
    }
    auto* ctrl = o->AddComponent<BarrierController>();
    ctrl->lengthBarrier = length;
    ctrl->percentShow = chance;
    if (kind == ObstacleKind::MovingTrain) {
        // Speeds in the design are positive; the minus sends the train towards negative z, the
        // segment's near end.
        ctrl->speedMove = -speed;
        ctrl->audioHorn = "audioHorn";
        ctrl->farMoreHide = 10;
        // The lamps sit 0.1 in front of the face that leads the motion: for a train 20 long that
        // is local z = -10.1. They start hidden and the controller gets the object through
        // `listLights`.
        GameObject* lights = Child(c.world, "Lights", o, vec3(0, t.trainHeight * 0.4f, -length / 2 - 0.1f));
        auto lamp = std::make_shared<engine::Mesh>();
        MeshKit k(*lamp);
        for (float x : {-1.2f, 1.2f}) k.Sphere(vec3(x, 0, 0), vec3(0.35f), vec4(1.0f, 1.0f, 0.85f, 1.0f), 3, 6);
        k.Finish();
        AddRenderer(lights, lamp, ThemeLook::GlowMaterial());
        lights->SetActive(false);
        ctrl->listLights = lights;
    }
    return o;
}

// Builds a ramp as a root holding the lift, mesh and obstacle data, plus a tilted child for the
// collider. Its height and width come from the train's tuning, so its top edge meets the roof of a
// train placed right behind it.
GameObject* MakeRamp(Context& c, GameObject* parent, const ObstacleEntry& o) {
    const RunTuning& t = c.tuning;
    GameObject* ramp = Child(c.world, "Ramp", parent, vec3(o.lane * kLane, 0, c.Z(o.z + o.length / 2)));
    ramp->layer = Layer("RNK-Terrain");
    ramp->tag = ObstacleKindName(ObstacleKind::Ramp);
    // Ramps come and go with their segment's reset like any obstacle, so they are hidden with
    // the train they lead onto where the menu or the guide leaves obstacles out.
    ramp->AddComponent<BarrierController>()->lengthBarrier = o.length;
    // RampLift gets the same length, height and half width as the visible ramp; a change to one of
    // these must reach the mesh and the slope's collider too.
    auto* lift = ramp->AddComponent<RampLift>();
    lift->length = o.length;
    lift->height = t.trainHeight;
    lift->halfWidth = t.trainWidth / 2;
    auto* info = ramp->AddComponent<BarrierInformation>();
    info->typeBarrier = TypeBarrier::neverFall;
    info->neverDestroy = true;
    info->obstacleKind = ObstacleKind::Ramp;
    GameObject* mesh = Child(c.world, "Mesh", ramp);
    AddRenderer(mesh, c.look.RampMesh(o.length, t.trainHeight, t.trainWidth), ThemeLook::SolidMaterial());
    // The slope's collider: a thin board tilted up along +z, its top face on the slope.
    float slopeLen = std::sqrt(o.length * o.length + t.trainHeight * t.trainHeight);
    // For a length of 8 and a height of 6 the board is 10 long and tilted by about 36.9 degrees.
    float angle = std::atan2(t.trainHeight, o.length) * engine::Mathf::Rad2Deg;
    GameObject* slope = Child(c.world, "Slope", ramp, vec3(0, t.trainHeight / 2, 0));
    slope->layer = ramp->layer;
    // The negative pitch lifts the +z end. The child's origin is at half the height, so the board
    // runs from the ground at the near edge to the roof height at the far edge.
    slope->transform()->SetLocalEulerAngles(vec3(-angle, 0, 0));
    // Moving the box down by half its thickness puts its top face through the child's origin,
    // which lies on the slope.
    slope->AddComponent<engine::BoxCollider>(vec3(t.trainWidth, 0.3f, slopeLen), vec3(0, -0.15f, 0));
    auto* slopeInfo = slope->AddComponent<BarrierInformation>();
    slopeInfo->typeBarrier = TypeBarrier::neverFall;
    slopeInfo->neverDestroy = true;
    // Contact is made with this child, so it names the ramp as the obstacle it belongs to.
    slopeInfo->parentBarrier = ramp;
    slopeInfo->obstacleKind = ObstacleKind::Ramp;
    return ramp;
}

// A falling object: the whole obstacle rests at its landing place; a trigger across the track
// `trigger` units before it sets off the hidden body, which drops into the lane.
GameObject* MakeFalling(Context& c, GameObject* parent, const ObstacleEntry& e, const std::string& name) {
    const RunTuning& t = c.tuning;
    GameObject* o = Child(c.world, name, parent, vec3(e.lane * kLane, 0, c.Z(e.z + e.length / 2)));
    o->layer = Layer("RNK-Barrier");
    // The tag joins both kinds with a dash, so the three falling variants can be told apart.
    o->tag = std::string(ObstacleKindName(ObstacleKind::Falling)) + "-" + FallingKindName(e.falling);
    // The controller sits on the root rather than the body, so it is not switched off along with
    // the body.
    o->AddComponent<BarrierController>()->lengthBarrier = e.length;

    GameObject* body = Child(c.world, "Body", o);
    body->layer = o->layer;
    auto* bodyInfo = body->AddComponent<BarrierInformation>();
    bodyInfo->parentBarrier = o;
    bodyInfo->obstacleKind = ObstacleKind::Falling;
    bodyInfo->typeFalling = TypeFalling::front;
    // Each collider is shaped at the landing place: the snow like a low barrier, the ice block 3.2
    // tall from the ground, and the pillar like a high barrier with an opening below, which is why
    // its fall direction changes as well.
    switch (e.falling) {
    case FallingKind::SnowFall:
        body->AddComponent<engine::BoxCollider>(vec3(4.0f, t.lowBarrierHeight, e.length), vec3(0, t.lowBarrierHeight / 2, 0));
        break;
    case FallingKind::FallingBlockIce:
        body->AddComponent<engine::BoxCollider>(vec3(3.6f, 3.2f, e.length), vec3(0, 1.6f, 0));
        break;
    case FallingKind::BreakingPillarIce: {
        float h = t.highBarrierTop - t.highBarrierGap;
        body->AddComponent<engine::BoxCollider>(vec3(4.2f, h, e.length), vec3(0, t.highBarrierGap + h / 2, 0));
        bodyInfo->typeFalling = TypeFalling::back;
        break;
    }
    }
    GameObject* mesh = Child(c.world, "Mesh", body);
    AddRenderer(mesh, c.look.FallingMesh(static_cast<int>(e.falling), e.length), ThemeLook::SolidMaterial());
    auto* fall = body->AddComponent<FallingObject>();
    fall->dropHeight = e.falling == FallingKind::SnowFall ? 9.0f : 14.0f;
    if (e.falling == FallingKind::FallingBlockIce) {
        auto* cracks = body->AddComponent<FallingBlockController>();
        // Both cracks are children of the body and start hidden; the controller receives them one
        // by one as mCrackA and mCrackB.
        for (int i = 0; i < 2; ++i) {
            GameObject* crack = Child(c.world, i == 0 ? "CrackA" : "CrackB", body);
            AddRenderer(crack, ThemeLook::CrackMesh(i, e.length), ThemeLook::GlowMaterial());
            crack->SetActive(false);
            (i == 0 ? cracks->mCrackA : cracks->mCrackB) = crack;
        }
    }

    // The negative x cancels the lane offset of the parent, so the trigger stays centred on the
    // track: in lane 1 the root is at 5 and the trigger at -5 from it. In z, a length of 4 and a
    // distance of 20 give -22, which is 20 before the near edge.
    GameObject* trigger = Child(c.world, "Trigger", o, vec3(-e.lane * kLane, 2.5f, -e.length / 2 - e.trigger));
    trigger->AddComponent<engine::BoxCollider>(vec3(16.0f, 8.0f, 1.0f))->SetTrigger(true);
    auto* info = trigger->AddComponent<BarrierInformation>();
    info->isMoving = true;
    info->movingBarrier = body;
    // The cast needs FallingKind and TypeMovingBarrier to list matching kinds in the same order; a
    // new kind has to be added to both at the same place.
    info->typeMovingBarrier = static_cast<TypeMovingBarrier>(static_cast<int>(e.falling));
    info->parentBarrier = o;
    info->obstacleKind = ObstacleKind::Falling;
    // Hidden once all its parts are attached; the trigger keeps a pointer to it and stays active
    // itself.
    body->SetActive(false);
    return o;
}

// Builds one coin, item or track marker at a position local to `parent`. Whatever the kind, it is
// a trigger, so the runner passes through instead of bumping into it.
GameObject* MakePickup(Context& c, GameObject* parent, int typeItem, vec3 local, int chance, bool air, const std::string& name) {
    GameObject* o = Child(c.world, name, parent, local);
    auto t = static_cast<TypeItems>(typeItem);
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = t;
    item->percentShow = chance;
    item->heightItem = air;
    // Tunnel ends and gates must be noticed from any lane, so their box is 16 wide and reaches
    // from y = -1.5 to 6.5. They return early with no mesh, and `meshShow` is left as the
    // component made it.
    bool marker = t == TypeItems::startTunner || t == TypeItems::endTunner || t == TypeItems::nextGate;
    if (marker) {
        auto* box = o->AddComponent<engine::BoxCollider>(vec3(16.0f, 8.0f, 1.0f), vec3(0, 2.5f, 0));
        box->SetTrigger(true);
        return o;
    }
    auto* s = o->AddComponent<engine::SphereCollider>(t == TypeItems::coin ? 0.9f : 1.1f);
    s->SetTrigger(true);
    GameObject* mesh = Child(c.world, "Mesh", o);
    if (t == TypeItems::coin) {
        AddRenderer(mesh, ThemeLook::CoinMesh(), ThemeLook::CoinMaterial());
    } else if (t == TypeItems::mysteryBox) {
        // Two looks under the model: the regular box, then the event box.
        GameObject* regular = Child(c.world, "Regular", mesh);
        AddRenderer(regular, ThemeLook::PickupMesh(typeItem), ThemeLook::SolidMaterial());
        GameObject* event = Child(c.world, "Event", mesh);
        AddRenderer(event, ThemeLook::PickupMesh(static_cast<int>(TypeItems::boxBonus)), ThemeLook::SolidMaterial());
        event->transform()->SetLocalScale(vec3(1.15f));
        // Just the regular look is active at first. Both hang under `mesh`, so they turn together
        // whichever one is shown.
        event->SetActive(false);
    } else {
        AddRenderer(mesh, ThemeLook::PickupMesh(typeItem), ThemeLook::SolidMaterial());
    }
    item->meshShow = mesh;
    item->speedRotate = t == TypeItems::coin ? 180.0f : 90.0f;
    return o;
}

// The row object carries the lane offset but stays at z = 0; each coin holds its own depth. A row
// at z = 10 with 4 coins and a step of 3 has them at depths 10, 13, 16 and 19. A count of 0 gives
// an empty row.
GameObject* MakeCoinRow(Context& c, GameObject* parent, const CoinRowEntry& row, const std::string& name) {
    GameObject* r = Child(c.world, name, parent, vec3(row.lane * kLane, 0, 0));
    for (int i = 0; i < row.count; ++i) {
        float depth = row.z + row.step * i;
        vec3 p(0, SegmentBuilder::CoinHeight(row, i, c.tuning), c.Z(depth));
        MakePickup(c, r, static_cast<int>(TypeItems::coin), p, 100, row.height == CoinHeight::Air, "Coin");
    }
    return r;
}

// Lays the invisible ground and side walls in equal tiles, then the design's own boxes.
void Floor(Context& c, GameObject* root) {
    const SegmentDesign& d = c.design;
    // Rounding up keeps each tile within kTile: a length of 100 gives 3 tiles of about 33.3. At
    // least one tile is made, which also keeps the division below away from zero.
    int tiles = std::max(1, static_cast<int>(std::ceil(d.length / kTile)));
    float len = d.length / tiles;
    GameObject* colliders = Child(c.world, "Colliders", root);
    for (int i = 0; i < tiles; ++i) {
        // Tile centres, counted from the near end: a length of 90 gives two tiles of 45 at z =
        // -22.5 and 22.5.
        float z = -c.half + len * (i + 0.5f);
        // The box is 1 thick and centred at -0.5, so its top face is exactly y = 0, the height
        // obstacles stand on.
        GameObject* f = Child(c.world, "Floor", colliders, vec3(0, -0.5f, z));
        f->layer = Layer("RNK-Terrain");
        f->AddComponent<engine::BoxCollider>(vec3(16.0f, 1.0f, len));
        for (int side : {-1, 1}) {
            GameObject* w = Child(c.world, side < 0 ? "WallLeft" : "WallRight", colliders, vec3(side * kWallColliderX, 3.0f, z));
            w->layer = Layer("RNK-Barrier");
            w->AddComponent<engine::BoxCollider>(vec3(1.0f, 6.0f, len));
            auto* b = w->AddComponent<BarrierInformation>();
            // Each wall knows its side, so a bump can be told to come from the left or the right.
            b->isWallLeft = side < 0;
            b->isWallRight = side > 0;
            b->neverDestroy = true;
            b->obstacleKind = ObstacleKind::Wall;
        }
    }
    for (const ColliderEntry& s : d.colliders) {
        // Unlike obstacles, whose depth is their near edge, these entries give the centre of the
        // box.
        GameObject* o = Child(c.world, "Collider", colliders, vec3(s.x, s.y, c.Z(s.z)));
        o->layer = Layer(s.terrain ? "RNK-Terrain" : "RNK-Barrier");
        o->AddComponent<engine::BoxCollider>(vec3(s.sx, s.sy, s.sz));
        // Terrain boxes can be stood on and carry no obstacle data; the others count as blocks the
        // runner can crash into.
        if (!s.terrain) {
            auto* b = o->AddComponent<BarrierInformation>();
            b->typeFalling = TypeFalling::front;
            b->obstacleKind = ObstacleKind::Block;
        }
    }
}

// Side dressing is skipped where a design's decoration takes the space.
bool SideTaken(const SegmentDesign& d, int side, float z) {
    for (const DecoEntry& x : d.decorations) {
        bool kindTakes = x.kind == DecoKind::Platform || x.kind == DecoKind::Water || x.kind == DecoKind::Plaza || x.kind == DecoKind::Tunnel;
        // A decoration with side 0 covers both sides, and a tunnel does so whatever its side says.
        // Kinds outside the four above never take the space.
        if (!kindTakes || (x.side != 0 && x.side != side && x.kind != DecoKind::Tunnel)) continue;
        // A margin of 2 is kept at both ends: a decoration at 20 with length 10 blocks depths 18
        // to 32.
        if (z >= x.z - 2 && z <= x.z + x.length + 2) return true;
    }
    return false;
}

// Collects the scenery in three meshes, one for each material, so the static parts of a segment
// need at most three objects instead of one for each prop. The signal lamp and the two-sided
// scenery stay separate objects.
void Dressing(Context& c, GameObject* root) {
    const SegmentDesign& d = c.design;
    // The seed comes from the segment's code, so the same segment is dressed the same way each
    // time it is built.
    uint32_t seed = Hash(d.code);
    auto solid = std::make_shared<engine::Mesh>(), water = std::make_shared<engine::Mesh>(), glow = std::make_shared<engine::Mesh>();
    MeshKit ks(*solid), kw(*water), kg(*glow);
    c.look.Track(ks, d.length);
    for (int side : {-1, 1}) {
        // Walk the side in stretches, leaving out what a decoration covers.
        float start = 0;
        for (float z = 0; z <= d.length; z += 1.0f) {
            // Reaching the end counts as taken, which closes the last open stretch. In a segment
            // of 45 with depths 18 to 32 covered, the stretches are 0 to 18 and 33 to 45.
            bool taken = SideTaken(d, side, z) || z >= d.length;
            if (taken) {
                // Stretches of 4 or less are left bare. The start and the side both enter the
                // seed, so two stretches of one segment do not repeat the same props.
                if (z - start > 4) c.look.DressSide(ks, kw, start, z, side, seed + static_cast<uint32_t>(start * 7) + (side > 0 ? 99 : 0), false);
                start = z + 1;
            }
        }
    }
    for (const DecoEntry& x : d.decorations) c.look.Decoration(ks, kw, kg, x);
    c.look.SignalPost(ks, vec3(-9.2f, 0, 3.0f));
    // The meshes are finished before any renderer gets them, and the index checks below depend on
    // what was put in.
    ks.Finish();
    kw.Finish();
    kg.Finish();
    // The static mesh is built from the near end at 0; the segment's origin is its centre.
    GameObject* stat = Child(c.world, "Static", root, vec3(0, 0, -c.half));
    AddRenderer(stat, solid, ThemeLook::SolidMaterial());
    // Many designs need no water or glow, so these objects are made just when their mesh has
    // something to draw.
    if (!water->indices.empty()) AddRenderer(Child(c.world, "Water", root, vec3(0, 0, -c.half)), water, ThemeLook::WaterMaterial());
    if (!glow->indices.empty()) AddRenderer(Child(c.world, "Glow", root, vec3(0, 0, -c.half)), glow, ThemeLook::GlowMaterial());

    // Must match the signal post above: same x, and the same depth of 3 turned into centred
    // coordinates, moved 0.26 towards the near end so the lamp sits on the post's front.
    GameObject* lamp = Child(c.world, "SignalLamp", root, vec3(-9.2f, 4.45f, 3.0f - c.half - 0.26f));
    AddRenderer(lamp, ThemeLook::LampMesh(), ThemeLook::LightRed());
    auto* fence = lamp->AddComponent<ChangeLightFence>();
    fence->lightRed = ThemeLook::LightRed();
    fence->lightGreen = ThemeLook::LightGreen();
    fence->lightYellow = ThemeLook::LightYellow();

    // The extra scenery gets an object of its own, handed to TerrainInformation, so it can be
    // switched apart from the static mesh. It runs the full length without asking SideTaken.
    if (d.twoSide) {
        auto extra = std::make_shared<engine::Mesh>(), extraWater = std::make_shared<engine::Mesh>();
        MeshKit ke(*extra), kew(*extraWater);
        for (int side : {-1, 1}) c.look.DressSide(ke, kew, 0, d.length, side, seed * 31 + side, true);
        ke.Finish();
        GameObject* two = Child(c.world, "TwoSide", root, vec3(0, 0, -c.half));
        AddRenderer(two, extra, ThemeLook::SolidMaterial());
        c.info->objectTwoSide = two;
    }
}

} // namespace

// Gives the height of one coin in its row. Roof coins follow the tuned train height, so they stay
// 1.1 above the roof when trains are made taller.
float SegmentBuilder::CoinHeight(const CoinRowEntry& row, int index, const RunTuning& tuning) {
    switch (row.height) {
    // The leading colons are needed: inside this method the plain name means the method itself,
    // not the enum.
    case ::CoinHeight::Ground: return kCoinY;
    case ::CoinHeight::Roof: return tuning.trainHeight + kCoinY;
    case ::CoinHeight::Air: return kAirY;
    case ::CoinHeight::Arc: {
        // A parabola from 0 to 1 and back, 3.2 high: five coins are at 1.1, 3.5, 4.3, 3.5 and 1.1.
        // A single coin would divide by zero, so it takes the middle and sits at 4.3.
        float t = row.count > 1 ? static_cast<float>(index) / (row.count - 1) : 0.5f;
        return kCoinY + 3.2f * 4.0f * t * (1.0f - t);
    }
    }
    return kCoinY;
}

// Builds the whole segment under `parent` and returns its root, centred on its own length.
GameObject* SegmentBuilder::Build(engine::World& world, const SegmentDesign& design, engine::Transform* parent, const RunTuning& tuning) {
    GameObject* root = world.CreateObject(design.code, parent);
    auto* info = root->AddComponent<TerrainInformation>();
    info->codeTerrain = design.code;
    info->lengthTerrain = design.length;
    info->listTerrainRan = design.alternatives;
    info->percentRan = design.percentRan;
    info->supportMenu = design.supportMenu;
    info->restartOnResume = design.restartOnResume;
    Context c{world, design, tuning, ThemeLook::Get(world.services().contentDir, ThemeOfCode(design.code)), info, design.length / 2};

    Dressing(c, root);
    Floor(c, root);

    // The containers must exist before the loops below, which hand them to the helpers as parents.
    info->containDisplays = Child(world, "containDisplays", root);
    info->containInsteads = Child(world, "containInsteads", root);
    info->coinDisplays = Child(world, "coinDisplays", root);
    info->coinInsteads = Child(world, "coinInsteads", root);

    int index = 0;
    for (const ObstacleEntry& o : design.obstacles) {
        // The number counts all obstacles in the design, not those of one kind: a train after a
        // low barrier ends in 1. Ramps use up a number although they are all named "Ramp".
        std::string name = std::string(ObstacleKindName(o.kind)) + std::to_string(index++);
        if (o.kind == ObstacleKind::Ramp) {
            MakeRamp(c, info->containDisplays, o);
            continue;
        }
        if (o.kind == ObstacleKind::Falling) {
            MakeFalling(c, info->containDisplays, o, name);
            continue;
        }
        GameObject* b = MakeBarrier(c, info->containDisplays, o.kind, o.lane, o.z, o.length, o.speed, o.chance, name);
        // An obstacle that always shows has no need of a replacement, even if the design names
        // one.
        if (o.chance >= 100) continue;
        auto* ctrl = b->GetComponent<BarrierController>();
        if (o.instead == InsteadKind::Coins) {
            CoinRowEntry row;
            row.lane = o.lane;
            // The coins start 4 before the obstacle but never before the segment: at z = 20 they
            // are at 16, 19, 22 and 25, while at z = 2 the row starts at 0.
            row.z = std::max(0.0f, o.z - 4.0f);
            row.count = 4;
            row.step = 3;
            ctrl->objectOther = MakeCoinRow(c, info->coinInsteads, row, name + "Coins");
        } else if (o.instead == InsteadKind::LowBarrier || o.instead == InsteadKind::HighBarrier) {
            ObstacleKind k = o.instead == InsteadKind::LowBarrier ? ObstacleKind::LowBarrier : ObstacleKind::HighBarrier;
            // The replacement stands in the same place with speed 0 and a chance of 100, so
            // choosing it involves no second draw.
            ctrl->objectOther = MakeBarrier(c, info->containInsteads, k, o.lane, o.z, o.length, 0, 100, name + "Instead");
        }
    }
    index = 0;
    for (const CoinRowEntry& row : design.coins) MakeCoinRow(c, info->coinDisplays, row, "Row" + std::to_string(index++));
    for (const PickupEntry& p : design.pickups) {
        // Air pickups use the same height as air coins, so both lie on one flight path.
        vec3 local(p.lane * kLane, p.air ? kAirY : kPickupY, c.Z(p.z));
        MakePickup(c, info->containDisplays, p.typeItem, local, p.chance, p.air, "Pickup");
    }
    for (const MusicZoneEntry& m : design.music) {
        // An invisible trigger across all lanes, from y = -3 to 7, so the music changes whichever
        // lane the runner is in.
        GameObject* zone = Child(world, "Music", root, vec3(0, 2.0f, c.Z(m.z)));
        zone->AddComponent<AudioInformation>()->AudioTheme = static_cast<AudioTheme>(m.theme);
        zone->AddComponent<engine::BoxCollider>(vec3(16.0f, 10.0f, 1.0f))->SetTrigger(true);
    }
    // Called when the containers are filled and the replacements linked, so it meets the complete
    // segment.
    info->GetStart();
    return root;
}
