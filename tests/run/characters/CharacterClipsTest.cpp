// The jointed body and its clip sets: every track finds its bone on every costume, every clip
// slot the game names exists, loops join up, moves hand back to the run without a jump, feet
// stay on the ground, and the body is as tall as its costume says.
#include <gtest/gtest.h>

#include <set>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "run/characters/CharacterBody.h"
#include "run/characters/CharacterClips.h"
#include "run/HeroClipNames.h"
#include "run/characters/CharacterTable.h"

using namespace engine;
using namespace characters;

namespace {

// Every row of the character table, then the chaser, which has no row of its own. Tests that loop
// over this list also cover rows added later.
std::vector<Costume> AllCostumes() {
    std::vector<Costume> out;
    for (int i = 0; i < CharacterTable::Count(); ++i) out.push_back(CharacterTable::At(i).look);
    out.push_back(Costumes::Chaser());
    return out;
}

// The set is chosen by costume name, so a table row sharing the chaser's name would be tested
// against the chaser's clips.
const std::vector<ClipInfo>& ClipsFor(const Costume& c) {
    return c.name == Costumes::Chaser().name ? CharacterClips::Chaser(c.shape) : CharacterClips::Runner(c.shape);
}

// A costume on a body with a player holding its clip set.
struct Rig {
    // The world is declared first because the root object is created from it in the next
    // initialiser; members are initialised in declaration order.
    World world;
    GameObject* root = world.CreateObject("Character");
    CharacterBody* body;
    AnimationPlayer* player;
    explicit Rig(const Costume& c) {
        body = CharacterBody::Build(*root, c);
        player = root->AddComponent<AnimationPlayer>();
        for (const ClipInfo& ci : ClipsFor(c)) player->AddClip(ci.clip);
    }
    // Local rotations of every animated bone at `t` seconds into `clip`.
    std::vector<quat> PoseAt(const std::string& clip, float t) {
        // Play selects the clip, SetTime places it and Sample writes the pose to the bones, so the
        // order matters. No time is stepped, and each call sets both clip and time, so calls do
        // not depend on one another. Rotations come back in BoneNames order, which lets two poses
        // be compared index by index.
        EXPECT_TRUE(player->Play(clip));
        (*player)[clip]->SetTime(t);
        player->Sample();
        std::vector<quat> out;
        for (const std::string& b : CharacterBody::BoneNames()) out.push_back(body->Bone(b)->localRotation());
        return out;
    }
    // World height of whichever ankle is lower. Callers divide by the body's scale to get model
    // metres.
    float LowestAnkle() {
        float y = 1e9f;
        for (const char* f : {"Foot.L", "Foot.R"}) y = std::min(y, body->Bone(f)->position().y);
        return y;
    }
};

// The largest turn of any one bone between two poses, in degrees, so one bad joint is not averaged
// away. Both lists must hold the same bones in the same order.
float WorstAngle(const std::vector<quat>& a, const std::vector<quat>& b) {
    float worst = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // A quaternion and its negative are the same rotation, hence the absolute value. The cap
        // at 1 keeps rounding from pushing acos out of its range and returning NaN. A dot of 0.5
        // gives 2 * 60 = 120 degrees.
        float d = std::min(1.0f, std::fabs(glm::dot(a[i], b[i])));
        worst = std::max(worst, 2 * std::acos(d) * Mathf::Rad2Deg);
    }
    return worst;
}

bool Has(const std::vector<ClipInfo>& set, const std::string& name) {
    for (const ClipInfo& c : set)
        if (c.clip->name == name) return true;
    return false;
}

} // namespace

TEST(CharacterBody, EveryClipTrackFindsItsBoneOnEveryCostume) {
    for (const Costume& c : AllCostumes()) {
        SCOPED_TRACE(c.name);
        Rig rig(c);
        for (const ClipInfo& ci : ClipsFor(c))
            for (const std::string& path : ci.clip->AnimatedPaths())
                EXPECT_NE(rig.player->mixer().Resolve(path), nullptr) << ci.clip->name << " animates missing '" << path << "'";
        // The other direction: each listed bone must exist even if no clip moves it, because
        // PoseAt reads them all without a null check.
        for (const std::string& bone : CharacterBody::BoneNames()) EXPECT_NE(rig.body->Bone(bone), nullptr) << bone;
    }
}

TEST(CharacterBody, PlayingEveryClipLogsNothing) {
    Rig rig(CharacterTable::At(0).look);
    // Capture has to be on before the first clip plays, and the text is taken before capture is
    // turned off again.
    Log::SetCapture(true);
    for (const ClipInfo& ci : CharacterClips::Runner(CharacterTable::At(0).look.shape)) {
        rig.player->Play(ci.clip->name);
        // Stepping runs the clip through the normal update, where sampling a single pose might not
        // reach everything that can log.
        rig.player->Step(0.3f);
    }
    std::string logged = Log::TakeCaptured();
    Log::SetCapture(false);
    EXPECT_EQ(logged, "");
}

TEST(CharacterBody, StandsAsTallAsItsCostumeAndRedressesInPlace) {
    for (const Costume& c : AllCostumes()) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* root = world.CreateObject("Character");
        CharacterBody* body = CharacterBody::Build(*root, c);
        float top = -1e9f, bottom = 1e9f;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
            mat4 m = r->transform()->LocalToWorldMatrix();
            // Every vertex is measured in world space, because a rotated part's bounding box could
            // reach further than the part itself.
            for (const Vertex& v : r->mesh->vertices) {
                float y = (m * vec4(v.position, 1)).y;
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
        }
        // Headwear may stand a little proud of the head.
        EXPECT_NEAR(top, c.shape.height, c.shape.height * 0.12f);
        EXPECT_NEAR(bottom, 0, 0.05f);
        // Counted after the first dressing, so the check below sees only what the second adds.
        // Costumes differ in their parts, which leaves room for two new objects.
        size_t objects = world.objects().size();
        CharacterBody::Build(*root, CharacterTable::At(5).look);
        EXPECT_EQ(root->GetComponents<CharacterBody>().size(), 1u);
        EXPECT_LE(world.objects().size(), objects + 2) << "dressing again must reuse the parts";
        // This reads the pointer from the first Build, so dressing again must keep the same
        // component and not replace it.
        EXPECT_EQ(body->costume().name, CharacterTable::At(5).look.name);
    }
}

TEST(CharacterClips, EveryNamedClipSlotExists) {
    const auto& runner = CharacterClips::Runner(BodyShape{});
    const HeroClipNames n;
    // All the names are gathered first and checked in one loop, with EXPECT, so a single run
    // reports every missing clip.
    std::vector<std::string> singles = {
        n.aniRunNormal, n.aniRunMagnet, n.aniRunSkis, n.aniRunSkisMagnet, n.aniRunRocket, n.aniRunRocketMagnet, n.aniRunJumper,
        n.aniRunCable, n.aniRunCableMagnet, n.aniRunBonus, n.aniLeftNormal, n.aniRightNormal, n.aniLeftMagnet, n.aniRightMagnet,
        n.aniLeftRocket, n.aniRightRocket, n.aniLeftRocketMagnet, n.aniRightRocketMagnet, n.aniLeftSkis, n.aniRightSkis,
        n.aniLeftSkisMagnet, n.aniRightSkisMagnet, n.aniLeftSkisWall, n.aniRightSkisWall, n.aniLeftSkisWallMagnet,
        n.aniRightSkisWallMagnet, n.aniFallNormal, n.aniFallMagnet, n.aniFallSkis, n.aniFallSkisMagnet, n.aniFallRocket,
        n.aniFallJumper, n.aniFallCable, n.aniDieFront, n.aniDieBack, n.aniDieBackScene, n.aniDieCatch, n.aniMoveUp,
        n.aniMoveDown, n.aniDriver, n.aniOhNoMenu, n.aniSideLeft, n.aniSideRight, n.aniCallSkis, n.aniRespawn};
    for (const auto* list : {&n.aniJumpNormal, &n.aniJumpMagnet, &n.aniJumpSkis, &n.aniJumpSkisMagnet, &n.aniJumpPower,
                             &n.aniJumpMagnetPower, &n.aniJumpSkisPower, &n.aniJumpSkisMagnetPower, &n.aniDownNormal,
                             &n.aniDownMagnet, &n.aniDownSkis, &n.aniDownSkisMagnet, &n.aniLeftCable, &n.aniRightCable,
                             &n.aniLeftCableMagnet, &n.aniRightCableMagnet, &n.aniHappy, &n.aniIdles, &n.aniIdlesSpecial}) {
        EXPECT_FALSE(list->empty()) << "the game draws from every list, so none may be empty";
        singles.insert(singles.end(), list->begin(), list->end());
    }
    // A state may have no clip of its own, and those empty entries are skipped here. They still
    // count towards the 61 checked below.
    for (const std::string& s : CharacterClips::RunnerStateClips())
        if (!s.empty()) singles.push_back(s);
    for (const std::string& s : singles) EXPECT_TRUE(Has(runner, s)) << s;
    // The special idles hold one entry for each character, so adding a table row means adding a
    // special idle too.
    EXPECT_EQ(n.aniIdlesSpecial.size(), static_cast<size_t>(CharacterTable::Count()));
    EXPECT_EQ(CharacterClips::RunnerStateClips().size(), 61u);

    const ChaserClipNames& g = CharacterClips::ChaserNames();
    const auto& chaser = CharacterClips::Chaser(Costumes::Chaser().shape);
    for (const std::string& s : {g.aniRun, g.aniJump, g.aniFall, g.aniAttack, g.aniIdleStart}) EXPECT_TRUE(Has(chaser, s)) << s;
    ASSERT_FALSE(g.aniStan.empty());
    for (const std::string& s : g.aniStan) EXPECT_TRUE(Has(chaser, s)) << s;

    for (const auto* set : {&runner, &chaser}) {
        // The set of seen names starts afresh for each clip set: the runner and the chaser may
        // share a name, but within one set a clip is looked up by name and must be unique.
        std::set<std::string> seen;
        for (const ClipInfo& c : *set) {
            EXPECT_TRUE(seen.insert(c.clip->name).second) << "duplicate clip " << c.clip->name;
            EXPECT_GT(c.clip->length, 0) << c.clip->name;
            EXPECT_GT(c.typicalSpeed, 0) << c.clip->name;
        }
    }
}

TEST(CharacterClips, LoopsJoinUpWhereTheyWrap) {
    for (const Costume& c : {CharacterTable::At(0).look, Costumes::Chaser()}) {
        Rig rig(c);
        for (const ClipInfo& ci : ClipsFor(c)) {
            // Clips that do not loop need not end where they began; their endings are checked
            // against the following clip in the next test.
            if (ci.clip->wrapMode != WrapMode::Loop) continue;
            // Sampled just short of the end, because at the full length a looping clip wraps to
            // its first frame and the pose would be compared with itself.
            float gap = WorstAngle(rig.PoseAt(ci.clip->name, 0), rig.PoseAt(ci.clip->name, ci.clip->length - 1e-4f));
            EXPECT_LT(gap, 3.0f) << ci.clip->name;
        }
    }
}

TEST(CharacterClips, ActionsHandBackToTheClipThatFollowsWithoutAJump) {
    // A clip played once is followed by the run (or ride) the game returns to; menu idles
    // follow each other. The last frame must meet the next clip's first.
    struct Case {
        // Every clip in the list must end in the pose that opens the clip named by next.
        std::vector<std::string> clips;
        std::string next;
    };
    const HeroClipNames n;
    std::vector<Case> cases = {
        {{"moveNormalLeft", "moveNormalRight", "downNormal", "downNormalSlide", "seeSideLeft", "seeSideRight", "balloonDown",
          "ohNoMenu"},
         "runNormal"},
        {{"moveMagnetLeft", "moveMagnetRight", "downMagnet"}, "runMagnet"},
        {{"moveSkisLeft", "moveSkisRight", "downSkis", "callSkis", "wallLeftSkis", "wallRightSkis"}, "runSkis"},
        {{"moveSkisMagnetLeft", "moveSkisMagnetRight", "downSkisMagnet", "wallLeftSkisMagnet", "wallRightSkisMagnet"},
         "runSkisMagnet"},
        {{"moveRocketLeft", "moveRocketRight"}, "runRocket"},
        {{"moveRocketMagnetLeft", "moveRocketMagnetRight"}, "runRocketMagnet"},
        {{"moveCableLeft", "moveCableRight", "moveCableLeftRoll", "moveCableRightRoll"}, "runCable"},
        {{"moveCableMagnetLeft", "moveCableMagnetRight"}, "runCableMagnet"},
        {{"balloonUp"}, "balloonDriver"},
    };
    // The idle lists come from the game's own names, so an idle added there is checked here
    // without touching this table.
    Case idles{n.aniIdles, "idleMenu"};
    idles.clips.insert(idles.clips.end(), n.aniIdlesSpecial.begin(), n.aniIdlesSpecial.end());
    cases.push_back(idles);
    Rig rig(CharacterTable::At(0).look);
    for (const Case& c : cases) {
        // The opening pose is copied out once, so posing the rig for each clip below does not
        // disturb it.
        std::vector<quat> start = rig.PoseAt(c.next, 0);
        for (const std::string& clip : c.clips) {
            float len = (*rig.player)[clip]->length();
            // Only bone rotations are compared, so a jump in a bone's position would not show
            // here. The limit of 4 degrees applies to the worst bone.
            EXPECT_LT(WorstAngle(rig.PoseAt(clip, len), start), 4.0f) << clip << " -> " << c.next;
        }
    }
}

TEST(CharacterClips, FeetMeetTheGroundAndTheBoard) {
    struct Case {
        std::string clip;
        float sole;  // where the soles rest, model metres above the ground
    };
    const Case cases[] = {{"runNormal", 0}, {"idleMenu", 0}, {"idleDance", 0}, {"runSkis", 0.12f}, {"moveSkisLeft", 0.12f}};
    // The table must have at least 11 rows for this: an index past its end gives row 0, and the
    // first character would quietly be tested twice.
    for (const Costume& c : {CharacterTable::At(0).look, CharacterTable::At(4).look, CharacterTable::At(10).look}) {
        Rig rig(c);
        const BodyMetrics& m = rig.body->metrics();
        for (const Case& k : cases) {
            float len = (*rig.player)[k.clip]->length();
            float lowest = 1e9f;
            // 21 poses, both ends included, so i = 10 is the middle of the clip. A dip that falls
            // wholly between two samples is not seen.
            for (int i = 0; i <= 20; ++i) {
                rig.PoseAt(k.clip, len * i / 20.0f);
                // Dividing by the scale turns world height into model metres, the unit of the
                // ankle height and the soles, so one tolerance suits bodies of every size.
                float ankle = rig.LowestAnkle() / m.scale;
                // Never through the ground (or the deck).
                EXPECT_GT(ankle, m.ankle + k.sole - 0.03f) << c.name << " " << k.clip << " at " << i;
                lowest = std::min(lowest, ankle);
            }
            // The check in the loop stops feet sinking and this one stops them floating. On the
            // board, with soles at 0.12, the lowest ankle must come within 0.09 to 0.15 above the
            // standing ankle height.
            EXPECT_NEAR(lowest, m.ankle + k.sole, 0.03f) << c.name << " " << k.clip << " never touches down";
        }
    }
}

TEST(CharacterClips, SetsAreSharedUnlessTheLegsDiffer) {
    BodyShape a, taller, longLegs;
    taller.height = 3.1f;
    taller.build = 1.3f;
    longLegs.legLength = 1.1f;
    // Kept by reference while other shapes are requested, so a set must stay at its address once
    // handed out.
    const auto& first = CharacterClips::Runner(a);
    // Addresses are compared, not contents: height and build must lead to the very same set, while
    // a different leg length needs its own.
    EXPECT_EQ(&first, &CharacterClips::Runner(taller));
    EXPECT_NE(&first, &CharacterClips::Runner(longLegs));
}
