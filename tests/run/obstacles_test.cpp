// Obstacles on the track: the appear-or-replace decision at every segment reset, trains that
// drive at the runner and sound their horn once, objects that drop when the runner comes near,
// and the clearing ahead of the runner at a revive. Real Bullet physics, the game's own runner
// and segment builder, time driven frame by frame.
#include <map>
#include <string>
#include <vector>

#include "platform/core/NullAudio.h"
#include "platform/core/AudioSystem.h"
#include "platform/physics/Physics.h"
#include "run/BarrierController.h"
#include "run/BarrierInformation.h"
#include "run/FallingObject.h"
#include "run/ItemInformation.h"
#include "run/RunTuning.h"
#include "run/SegmentBuilder.h"
#include "run/SegmentLibrary.h"
#include "run/TerrainInformation.h"
#include "runner_fixture.h"

namespace {

// Counts the effects played, by clip.
class CountingAudio : public engine::NullAudio {
public:
    // Volume, pitch and looping play no part here: each request counts once under its clip name,
    // whether or not it would be heard.
    int PlayEffect(const std::string& clip, float, float, bool) override {
        ++played[clip];
        return 0;
    }
    // Looking up a clip that was not played adds it with a count of 0, so tests can compare
    // against 0 without checking for the key first.
    std::map<std::string, int> played;
};

// Puts the header lines in front of `body`, so a test writes just the obstacle lines. A parse
// error is recorded as a test failure with its message, and an empty design is returned so that
// the caller does not dereference nothing.
SegmentDesign Parse(const std::string& body) {
    std::string err;
    auto d = SegmentLibrary::ParseDesign("code T01\nlength 120\n" + body, "segments/T01.seg", &err);
    EXPECT_TRUE(d) << err;
    return d ? *d : SegmentDesign{};
}

// Searches the whole subtree by name and gives nullptr when there is no match, which the crack
// checks rely on for kinds without cracks.
engine::GameObject* Find(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root->transform()->FindDeep(name);
    return t ? t->gameObject() : nullptr;
}

struct ObstacleWorld : runner_test::RunWorld {
    ObstacleWorld() {
        // From here on, the effects played through this world land in the counter. The clip names
        // set below are the keys the tests look up.
        world.services().audio = &audio;
        Modules::audioIceFallBreak = "audioIceFallBreak";
        Modules::audioSnowFallWithRocks = "audioSnowFallWithRocks";
        Modules::audioPillarBreakFall = "audioPillarBreakFall";
        Modules::audioSource.clear();
        Modules::volumeAction = 1;
    }
    // A segment of `body` with its near end `nearZ` ahead of the runner.
    TerrainInformation* Segment(const std::string& body, float nearZ) {
        SegmentDesign d = Parse(body);
        engine::GameObject* root = SegmentBuilder::Build(world, d, nullptr, RunTuning::Shared(std::string(LANEDASH_SOURCE_DIR) + "/content"));
        // The root sits at the middle of the segment, hence the half length: with nearZ 20 and
        // length 120 it goes to z 80, and an obstacle at z 80 in the design ends up 100 ahead of
        // the runner.
        root->transform()->SetPosition(engine::vec3(0, 0, nearZ + d.length / 2));
        return root->GetComponent<TerrainInformation>();
    }
    CountingAudio audio;
};

} // namespace

TEST(Obstacles, SegmentResetStartsOrReplacesEveryObstacle) {
    ObstacleWorld w;
    w.StartPlay();
    // Chance 0 makes the choice certain, so the replacement can be tested without a random draw.
    // The near end at 200 keeps the train far ahead of the runner.
    TerrainInformation* seg = w.Segment("moving lane 0 z 60 length 24 speed 0.3\nlow lane 1 z 40 chance 0 else high\n", 200);
    engine::GameObject* train = Find(seg->gameObject(), "moving0");
    engine::GameObject* fence = Find(seg->gameObject(), "low1");
    engine::GameObject* instead = Find(seg->gameObject(), "low1Instead");
    ASSERT_TRUE(train && fence && instead);
    auto* ctrl = train->GetComponent<BarrierController>();
    // Taken before the first reset, as the position each later reset must bring the train back to.
    engine::vec3 laid = train->transform()->localPosition();

    // The first reset, then a lap's wear: the train has driven, honked and passed out of sight.
    for (int lap = 0; lap < 2; ++lap) {
        // The first pass checks a reset of a freshly built segment. The lines after the checks
        // then undo what the reset set up, so the second pass shows that a reset repairs a used
        // one.
        SCOPED_TRACE(lap);
        seg->Restart(false);
        EXPECT_TRUE(train->activeSelf());
        EXPECT_TRUE(ctrl->startNow);
        EXPECT_FALSE(ctrl->statusPlay);
        EXPECT_EQ(train->transform()->localPosition(), laid);
        EXPECT_FALSE(fence->activeSelf()) << "a fence with chance 0 always gives way";
        EXPECT_TRUE(instead->activeSelf()) << "to its gantry";
        train->transform()->SetLocalPosition(laid - engine::vec3(0, 0, 30));
        ctrl->statusPlay = true;
        train->SetActive(false);
        ctrl->startNow = false;
    }
}

// The range is 100 times the game speed, measured to the train's near end, which is half its
// length before its centre. With length 20 and speed 1, a centre at 112 puts the near end at 102
// and the train waits; at 110 the near end is exactly 100, and it drives.
TEST(Obstacles, MovingTrainDrivesOnlyInRangeAndHonksOnceWhenInLine) {
    struct Case {
        const char* name;
        int lane;
        int horns;
    } cases[] = {{"coming down the runner's lane", 0, 1}, {"in the next lane", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleWorld w;
        w.StartPlay();
        Modules::speedGame = 1.0f;
        engine::GameObject* o = w.world.CreateObject("Train");
        o->transform()->SetPosition(engine::vec3(5.0f * c.lane, 0, 112));
        auto* ctrl = o->AddComponent<BarrierController>();
        ctrl->lengthBarrier = 20;  // near end at 102: out of range
        ctrl->speedMove = -0.5f;
        ctrl->audioHorn = "audioHorn";
        engine::GameObject* lights = w.world.CreateObject("Lights", o->transform());
        ctrl->listLights = lights;
        // Arms the train and turns its lights off, so lights that are on later must have been
        // switched on by the horn check.
        ctrl->CallStart();
        ASSERT_TRUE(ctrl->startNow);
        EXPECT_FALSE(lights->activeSelf());

        w.Frames(30);
        EXPECT_FLOAT_EQ(o->transform()->position().z, 112) << "waits while more than 100 ahead";
        o->transform()->SetPosition(engine::vec3(5.0f * c.lane, 0, 110));  // near end at 100: in range
        // Half a unit per physics step whatever the frame rate: 50 steps in one second either way.
        w.Frames(20, 1.0f / 20.0f);
        // 50 steps of 0.5 make 25 units, so the train stands at 85. Frames of 1/20 s each cover
        // several physics steps; a move made once per frame would have covered just 10 units.
        EXPECT_NEAR(o->transform()->position().z, 110 - 0.5f * 50, 0.01f);
        w.FramesUntil([&] { return o->transform()->position().z <= 60; }, 5);
        // By z 60 the check has been made. Just the train in the runner's lane honks and lights
        // up, but statusPlay is set in both cases, which keeps the check from being repeated.
        EXPECT_EQ(w.audio.played["audioHorn"], c.horns);
        EXPECT_EQ(lights->activeSelf(), c.horns > 0);
        EXPECT_TRUE(ctrl->statusPlay) << "the check is made once, in line or not";
    }
}

TEST(Obstacles, FallingObjectDropsWhenTheRunnerPassesItsTriggerAndSoundsAsItLands) {
    struct Case {
        const char* kind;
        const char* sound;
        bool cracks;
    } cases[] = {{"ice", "audioIceFallBreak", true}, {"snow", "audioSnowFallWithRocks", false}, {"pillar", "audioPillarBreakFall", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ObstacleWorld w;
        w.StartPlay();
        // The near end at 20 plus z 80 puts the landing place 100 ahead, and the trigger 40 before
        // it, at 60.
        TerrainInformation* seg = w.Segment(std::string("falling ") + c.kind + " lane 1 z 80 trigger 40\n", 20);
        seg->Restart(false);
        engine::GameObject* body = Find(seg->gameObject(), "Body");
        ASSERT_TRUE(body);
        EXPECT_FALSE(body->activeSelf()) << "hidden until the runner comes near";
        // The world comes at the runner at 30 units a second; the trigger lies 40 before the
        // landing place, 60 ahead: about two seconds away.
        auto advance = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                engine::vec3 p = seg->transform()->position();
                seg->transform()->SetPosition(p - engine::vec3(0, 0, 0.5f));
                w.Frames(1);
            }
        };
        // 100 frames of 0.5 bring the segment 50 units closer, which leaves the trigger 10 ahead.
        advance(100);
        EXPECT_FALSE(body->activeSelf()) << "still 10 units short of the trigger";
        // Stepping one frame at a time stops right after the drop begins, so the body is still
        // high up for the next checks. The 40 frames cover 20 units, twice what is left to the
        // trigger.
        for (int i = 0; i < 40 && !body->activeSelf(); ++i) advance(1);
        ASSERT_TRUE(body->activeSelf()) << "set off at the trigger";
        auto* fall = body->GetComponent<FallingObject>();
        EXPECT_GT(body->transform()->localPosition().y, 5.0f) << "starts high above its lane";
        EXPECT_EQ(w.audio.played[c.sound], 0) << "the sound waits for the landing";
        // The segment stands still from here on; the fall runs by itself once it has been set off.
        w.Frames(30);
        EXPECT_EQ(w.audio.played[c.sound], 1);
        EXPECT_TRUE(fall->Landed());
        EXPECT_FLOAT_EQ(body->transform()->localPosition().y, 0.0f);
        engine::GameObject* crackA = Find(body, "CrackA");
        engine::GameObject* crackB = Find(body, "CrackB");
        // Just the ice body has crack objects; for snow and pillar the lookup must come back
        // empty.
        EXPECT_EQ(crackA != nullptr, c.cracks);
        if (crackA && crackB) {
            EXPECT_TRUE(crackB->activeSelf()) << "crack B as it lands";
            EXPECT_FALSE(crackA->activeSelf()) << "crack A a moment later";
            w.Frames(12);
            EXPECT_TRUE(crackA->activeSelf());
        }
        // A new lap puts it back at the top, hidden, its cracks gone.
        seg->Restart(false);
        EXPECT_FALSE(body->activeSelf());
    }
}

TEST(Obstacles, ClearingAheadHidesWhatIsWithinItsRangeAndSparesTheRest) {
    // One object to lay ahead of the runner and whether it should still be visible after the
    // clearing, at speed 0.78 and at 1.5. `item` matters just for pickups; barriers carry coin
    // there as a filler.
    struct Piece {
        const char* name;
        float z;
        bool neverDestroy, water, pickup;
        TypeItems item;
        bool visibleAt078, visibleAt15;
    };
    const Piece pieces[] = {
        {"fence close ahead", 20, false, false, false, TypeItems::coin, false, false},
        {"train near the edge of the range", 70, false, false, false, TypeItems::coin, false, false},
        {"train beyond it at the start speed", 110, false, false, false, TypeItems::coin, true, false},
        {"train beyond it even at top speed", 200, false, false, false, TypeItems::coin, true, true},
        {"ramp that is never removed", 30, true, false, false, TypeItems::coin, true, true},
        {"water that only stops", 40, false, true, false, TypeItems::coin, true, true},
        {"coin", 25, false, false, true, TypeItems::coin, false, false},
        {"gate marker", 25, false, false, true, TypeItems::nextGate, true, true},
    };
    // The clearing reaches 100 times the speed: 78 units at 0.78 and 150 at 1.5. The train at 70
    // therefore goes at both speeds, the one at 110 at the higher speed alone, and the one at 200
    // at neither.
    for (float speed : {0.78f, 1.5f}) {
        SCOPED_TRACE(speed);
        ObstacleWorld w;
        w.StartPlay();
        Modules::speedGame = speed;
        std::vector<engine::GameObject*> objects;
        std::vector<BarrierController*> controllers;
        for (const Piece& p : pieces) {
            engine::GameObject* o = w.world.CreateObject(p.name);
            // x 5 is the lane beside the runner's, so the clearing has to work across lanes.
            o->transform()->SetPosition(engine::vec3(5, 1, p.z));
            o->layer = engine::LayerMask::NameToLayer("RNK-Barrier");
            if (p.pickup) {
                o->AddComponent<engine::SphereCollider>(0.9f)->SetTrigger(true);
                o->AddComponent<ItemInformation>()->typeItem = p.item;
                // Pickups have no controller; the empty entry keeps both lists on the same index
                // as `pieces`.
                controllers.push_back(nullptr);
            } else {
                o->AddComponent<engine::BoxCollider>(engine::vec3(4, 2, 4));
                auto* info = o->AddComponent<BarrierInformation>();
                info->neverDestroy = p.neverDestroy;
                info->isWater = p.water;
                auto* ctrl = o->AddComponent<BarrierController>();
                // Armed beforehand, so that a false value after the clearing shows the obstacle
                // was stopped.
                ctrl->startNow = true;
                controllers.push_back(ctrl);
            }
            objects.push_back(o);
        }
        Modules::RemovingImmediateObstacles();
        for (size_t i = 0; i < objects.size(); ++i) {
            const Piece& p = pieces[i];
            bool visible = speed < 1 ? p.visibleAt078 : p.visibleAt15;
            EXPECT_EQ(objects[i]->activeSelf(), visible) << p.name;
            // Being stopped and being hidden are separate results. The water at 40 stays visible,
            // yet its controller must be stopped because 40 is within 78. Pieces that are not to
            // be destroyed are left out of this check.
            if (controllers[i] && !p.neverDestroy) {
                bool inRange = p.z < 100 * speed;
                EXPECT_EQ(controllers[i]->startNow, !inRange) << p.name << ": stopped when in range";
            }
        }
    }
}
