// What the runner's real Bullet contacts mean as the world streams obstacles into it: front
// crashes of each kind, passing a fence or a gantry the right way, a ramp onto a roof, walking
// off a roof's end, side bumps and the fatal second one, the hoverboard taking a crash, and no
// thin barrier ever passing through the runner unseen at any display rate; and how a crash shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "run/BarrierController.h"
#include "run/CrashPresentation.h"
#include "run/RampLift.h"
#include "runner_fixture.h"

using runner_test::RunWorld;
using engine::vec3;

namespace {

// Carries its children towards the runner as the track does: once a frame after the runner
// moved, by the game speed, as far as the runner lets it.
class TestTrack : public engine::Component {
public:
    // 50 times 0.78 is 39 units a second, or 0.65 units in a 60 Hz frame. The field is independent
    // of Modules::speedGame, so a test that wants another speed has to set both.
    float unitsPerSecond = 50.0f * 0.78f;
    void LateUpdate() override {
        if (Modules::statusGame != StatusGame::play) return;
        // speedAddMoreUse drops to 0 while the runner steps back after a bump, which makes the
        // step zero and holds every obstacle where it is.
        float step = unitsPerSecond * Modules::speedAddMoreUse * world().time().deltaTime;
        // The runner may shorten the step. The pointer is tested because ResetRunRegistry leaves
        // it null until a runner exists.
        if (HeroController* hero = Modules::mCurrentHeroController) step = hero->LimitWorldStep(step);
        vec3 p = transform()->position();
        // The runner stays at z 0 and the track comes to it, so obstacles ahead have positive z
        // and approach by subtraction.
        p.z -= step;
        transform()->SetPosition(p);
    }
};

// Hears the crash kinds and stumble causes the runner reports.
struct Reports {
    std::vector<TypeFalling> crashes;
    std::vector<std::string> stumbles;
    // The hooks are static and the lambdas keep this object's address, so one Reports may live at
    // a time. The tests declare it before the world, so it is destroyed after it and a late report
    // still reaches a live object.
    Reports() {
        HeroController::crashed = [this](TypeFalling k) { crashes.push_back(k); };
        HeroController::stumbled = [this](const std::string& c) { stumbles.push_back(c); };
    }
    ~Reports() {
        HeroController::crashed = nullptr;
        HeroController::stumbled = nullptr;
    }
};

enum class Shape { Train, Fence, Gantry, MovingTrain, RampToTrain };

// A world with the track object and the runner in play, chaser at its normal far level.
struct ContactWorld {
    // Declared first because the constructor creates the track in its world. The two pointers
    // below refer to objects in that world and are of no use once it has gone.
    RunWorld w;
    engine::GameObject* track = nullptr;
    TestTrack* mover = nullptr;
    explicit ContactWorld(float unitsPerSecond = 50.0f * 0.78f) {
        track = w.world.CreateObject("Track");
        mover = track->AddComponent<TestTrack>();
        mover->unitsPerSecond = unitsPerSecond;
        w.StartPlay();
        // The track already moves during these frames, 5 times 0.65 or about 3.25 units at the
        // default speed, so it no longer stands at z 0 when a test places its first obstacle.
        w.Frames(5);
        // The registry starts at 1, where a side bump is already a catch. At 2 the first bump is a
        // stumble, so a test that wants the catch sets 1 again afterwards.
        Modules::distanceEnemy = 2;
    }

    // A solid part of an obstacle under the track, as the segments build them: full size,
    // bottom at `bottom`, near end at world z `nearZ`.
    engine::GameObject* Solid(const char* tag, int lane, float nearZ, vec3 size, float bottom = 0, TypeFalling fall = TypeFalling::front) {
        // The tag also serves as the object's name, and it is the cause that the stumble hook
        // reports, as the side bump test expects "train".
        engine::GameObject* o = w.world.CreateObject(tag, track->transform());
        o->tag = tag;
        o->layer = engine::LayerMask::NameToLayer("RNK-Barrier");
        // Lanes are 5 units apart, and the box is centred on its object, hence the half sizes.
        // Taking off the track's z turns a world place into a local one: a 20-unit train with its
        // near end at 30 and the track at -3.25 gets local z 43.25, which is world z 40.
        o->transform()->SetLocalPosition(vec3(5.0f * lane, bottom + size.y / 2, nearZ + size.z / 2 - track->transform()->position().z));
        o->AddComponent<engine::BoxCollider>(size);
        o->AddComponent<BarrierInformation>()->typeFalling = fall;
        return o;
    }

    // All shapes stand in the middle lane with their near face at nearZ. The fence is 1.3 high, to
    // be jumped; the gantry leaves 2.1 units free below it, to be rolled under, and is the one
    // marked TypeFalling::back.
    void Build(Shape s, float nearZ) {
        switch (s) {
        case Shape::Train: Solid("train", 0, nearZ, {4, 5.2f, 20}); break;
        case Shape::Fence: Solid("low", 0, nearZ, {4, 1.3f, 0.5f}); break;
        case Shape::Gantry: Solid("high", 0, nearZ, {4.2f, 5.9f, 0.4f}, 2.1f, TypeFalling::back); break;
        // This train has a motion of its own on top of the track's. lengthBarrier has to agree
        // with the 20-unit depth of the box.
        case Shape::MovingTrain: {
            engine::GameObject* o = Solid("moving", 0, nearZ, {4, 5.2f, 20});
            auto* ctrl = o->AddComponent<BarrierController>();
            ctrl->lengthBarrier = 20;
            ctrl->speedMove = -0.4f;
            ctrl->startNow = true;
            break;
        }
        case Shape::RampToTrain: {
            // The slope is the long side of a 12 by 5.2 triangle, about 13.08 units at 23.4
            // degrees. The negative turn about x raises the far end, so the runner meets the low
            // end first.
            const float length = 12, height = 5.2f;
            engine::GameObject* ramp = w.world.CreateObject("ramp", track->transform());
            ramp->tag = "ramp";
            ramp->layer = engine::LayerMask::NameToLayer("RNK-Terrain");
            ramp->transform()->SetLocalPosition(vec3(0, 0, nearZ + length / 2 - track->transform()->position().z));
            auto* lift = ramp->AddComponent<RampLift>();
            lift->length = length;
            lift->height = height;
            engine::GameObject* slope = w.world.CreateObject("Slope", ramp->transform());
            slope->layer = ramp->layer;
            float slopeLen = std::sqrt(length * length + height * height);
            slope->transform()->SetLocalPosition(vec3(0, height / 2, 0));
            slope->transform()->SetLocalEulerAngles(vec3(-std::atan2(height, length) * engine::Mathf::Rad2Deg, 0, 0));
            // The box is 0.3 thick and lowered by half of that, so its upper face, not its middle,
            // runs from the floor to the roof height.
            slope->AddComponent<engine::BoxCollider>(vec3(4, 0.3f, slopeLen), vec3(0, -0.15f, 0));
            auto* info = slope->AddComponent<BarrierInformation>();
            info->typeBarrier = TypeBarrier::neverFall;
            info->neverDestroy = true;
            info->parentBarrier = ramp;
            // The train starts exactly where the ramp ends, with its roof at the ramp's top, so
            // the runner passes from slope to roof without a step or a gap.
            Solid("train", 0, nearZ + length, {4, height, 30});
            break;
        }
        }
    }

    // World z of the nearest obstacle part's near end still ahead of the runner.
    float NearestAhead() const {
        // With nothing ahead the result stays at 1e9, which no actAt reaches, so no move is made.
        // Just direct children with a collider count: the ramp's root has none, so the train
        // behind it is what gets measured.
        float best = 1e9f;
        for (engine::Transform* c : track->transform()->children())
            if (auto* col = c->gameObject()->GetComponent<engine::Collider>()) {
                float z = col->bounds().min().z;
                // The runner's body reaches half a unit ahead of z 0, so a part with its near end
                // at or behind that has already arrived and is not ahead any more.
                if (z > 0.5f) best = std::min(best, z);
            }
        return best;
    }
};

} // namespace

// Nine cases at three display rates, each in a fresh world. The cases that should pass leave kind,
// status and clip empty because those are compared after a crash alone.
TEST(RunnerContacts, HeadOnObstaclesCrashByTheirKindOrPassTheRightWay) {
    enum class Act { None, Jump, Roll };
    struct Case {
        const char* name;
        Shape shape;
        Act act;
        float actAt;  // distance to the obstacle's near end at which the move is made
        bool crash;
        TypeFalling kind;
        StatusHero status;
        TypeAniRun clip;
    };
    const Case cases[] = {
        {"train front", Shape::Train, Act::None, 0, true, TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront},
        {"fence not jumped", Shape::Fence, Act::None, 0, true, TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront},
        {"fence jumped", Shape::Fence, Act::Jump, 8.0f, false, {}, {}, {}},
        {"fence met rolling", Shape::Fence, Act::Roll, 3.0f, true, TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront},
        {"train met rolling", Shape::Train, Act::Roll, 3.0f, true, TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront},
        {"gantry met standing", Shape::Gantry, Act::None, 0, true, TypeFalling::back, StatusHero::fallA, TypeAniRun::dieBack},
        {"gantry rolled under", Shape::Gantry, Act::Roll, 6.0f, false, {}, {}, {}},
        {"moving train head-on", Shape::MovingTrain, Act::None, 0, true, TypeFalling::front, StatusHero::fallA, TypeAniRun::dieFront},
        {"ramp up onto a train", Shape::RampToTrain, Act::None, 0, false, {}, {}, {}},
    };
    for (float hz : {20.0f, 60.0f, 144.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(hz)) + " Hz");
            Reports reports;
            ContactWorld cw;
            cw.Build(c.shape, 30.0f);
            bool acted = false;
            float t = 0, highest = 0;
            // In 2.5 seconds the track covers 97.5 units. The longest layout, the ramp with its
            // train, ends 72 units away, so the runner also has to leave the roof and still be in
            // play.
            while (t < 2.5f && Modules::statusGame == StatusGame::play) {
                highest = std::max(highest, cw.w.Y());
                // The distance is looked at once a frame, so the move may come up to one frame of
                // travel late. At 20 Hz that is 1.95 units: a jump meant for 8 units starts
                // somewhere between 6.05 and 8.
                if (!acted && c.act != Act::None && cw.NearestAhead() <= c.actAt) {
                    if (c.act == Act::Jump) cw.w.hero->MoveUp(true);
                    else cw.w.hero->MoveDown(true);
                    acted = true;
                }
                cw.w.world.Frame(1.0f / hz);
                t += 1.0f / hz;
            }
            if (c.crash) {
                ASSERT_EQ(Modules::statusGame, StatusGame::over);
                EXPECT_EQ(cw.w.hero->typeCollider, TypeCollider::front);
                // The size is asserted before the first element is read, and it also shows that
                // one crash is reported once even though the contact may last.
                ASSERT_EQ(reports.crashes.size(), 1u);
                EXPECT_EQ(reports.crashes[0], c.kind);
                EXPECT_EQ(cw.w.hero->statusHero, c.status);
                EXPECT_EQ(cw.w.hero->mesAniRunNow, c.clip);
                EXPECT_TRUE(reports.stumbles.empty()) << "a head-on crash is never read as a side bump";
            } else {
                EXPECT_EQ(Modules::statusGame, StatusGame::play);
                EXPECT_TRUE(reports.crashes.empty());
                EXPECT_TRUE(reports.stumbles.empty());
            }
            // No crash is not enough here, since a runner that slipped through the ramp and the
            // train would also stay in play. The greatest height shows that the roof carried it.
            if (c.shape == Shape::RampToTrain) {
                EXPECT_NEAR(highest, 5.2f, 0.3f) << "the runner ran along the roof";
            }
        }
    }
}

TEST(RunnerContacts, WalkingOffATrainRoofFallsWithAKickAndLands) {
    ContactWorld cw;
    // The roof spans z -10 to 6 with the runner at 0. Once the track moves again, its far end
    // passes the runner after roughly 0.17 seconds, well within the one-second wait.
    engine::GameObject* train = cw.Solid("train", 0, -10, {4, 5.2f, 16});
    cw.w.runner->transform()->SetPosition({0, 5.25f, 0});
    // The track is stopped so that the runner, placed 0.05 above the roof, can settle and take the
    // train as its ground before the roof starts to run out.
    cw.mover->unitsPerSecond = 0;
    cw.w.Frames(20);
    ASSERT_EQ(cw.w.hero->checkEnterExitCol, train);
    EXPECT_EQ(cw.w.hero->typeCollider, TypeCollider::bottom);
    EXPECT_NEAR(cw.w.Y(), 5.2f, 0.05f);
    cw.mover->unitsPerSecond = 50.0f * 0.78f;
    cw.w.FramesUntil([&] { return cw.w.hero->checkFalling; }, 1.0f);
    ASSERT_TRUE(cw.w.hero->checkFalling) << "the roof ended and the runner did not fall";
    EXPECT_EQ(cw.w.hero->statusHero, StatusHero::fall);
    // The limit is -5.46 units a second. The fall has only just been noticed, so this speed comes
    // from the downward kick and not from a long drop.
    EXPECT_LT(cw.w.hero->body->velocity().y, -7.0f * 0.78f);
    cw.w.FramesUntil([&] { return !cw.w.hero->checkFalling; }, 2.0f);
    EXPECT_NEAR(cw.w.Y(), 0.0f, 0.05f);
    EXPECT_EQ(cw.w.hero->statusHero, StatusHero::run);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST(RunnerContacts, SideBumpWhileChangingLanesHoldsTheWorldAndBringsTheChaserNear) {
    Reports reports;
    ContactWorld cw;
    // The train covers z -10 to 50 and x 3 to 7, so it is already beside the runner when the lane
    // change starts. The contact is with its side and cannot be taken for its front.
    cw.Solid("train", 1, -10, {4, 5.2f, 60});
    float trackZ = cw.track->transform()->position().z;
    cw.w.hero->MoveRight(true);
    cw.w.FramesUntil([&] { return !cw.w.hero->doneBackHero; }, 1.0f);
    ASSERT_FALSE(cw.w.hero->doneBackHero);
    EXPECT_EQ(cw.w.hero->typeCollider, TypeCollider::right);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(reports.stumbles, std::vector<std::string>{"train"});
    // The world stands still until the step back ends.
    float held = cw.track->transform()->position().z;
    cw.w.Frames(2);
    EXPECT_FLOAT_EQ(cw.track->transform()->position().z, held);
    // Less than 10 units of track is about a quarter of a second at 39 units a second, so the bump
    // was noticed during the lane change itself.
    EXPECT_LT(trackZ - held, 10.0f);
    cw.w.FramesUntil([&] { return cw.w.hero->doneBackHero; }, 1.0f);
    EXPECT_FLOAT_EQ(cw.w.X(), 0.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    cw.w.Frames(2);
    EXPECT_LT(cw.track->transform()->position().z, held) << "the world moves again";
    // Five seconds later the chaser falls back.
    cw.w.FramesUntil([&] { return Modules::distanceEnemy == 2; }, 6.0f);
    // FramesUntil gives up silently when its time is over, so the level is checked again here.
    // ResetRunRegistry sets timeFarEnemy to 5, and the wait leaves one second to spare.
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST(RunnerContacts, SecondSideBumpDuringTheStepBackIsFatalUnlessTheHoverboardTakesIt) {
    for (bool board : {false, true}) {
        SCOPED_TRACE(board ? "with the hoverboard" : "without");
        Reports reports;
        ContactWorld cw;
        cw.Solid("train", 1, -10, {4, 5.2f, 16});
        cw.w.hero->MoveRight(true);
        cw.w.FramesUntil([&] { return !cw.w.hero->doneBackHero; }, 1.0f);
        ASSERT_FALSE(cw.w.hero->doneBackHero);
        // Set after the first bump, so that bump stays an ordinary stumble and the hoverboard is
        // still there for the second one.
        Modules::useSkis = board;
        // The next train in that lane comes alongside before the runner is back in its lane.
        float face = cw.w.X() + 0.5f - 0.05f;
        engine::GameObject* next = cw.Solid("train", 1, -3.0f, {4, 5.2f, 30});
        vec3 p = next->transform()->localPosition();
        // The train is 4 wide, so its centre lies 2 beyond the face. That face is 0.05 inside the
        // runner's side: with the runner at x 2.4 it is at 2.85 and the centre at 4.85. The track
        // has no x offset, so local x is world x.
        next->transform()->SetLocalPosition({face + 2.0f, p.y, p.z});
        cw.w.FramesUntil([&] { return Modules::statusGame != StatusGame::play || cw.w.hero->doneBackHero; }, 1.0f);
        if (!board) {
            ASSERT_EQ(Modules::statusGame, StatusGame::over);
            ASSERT_EQ(reports.crashes.size(), 1u);
            EXPECT_EQ(reports.crashes[0], TypeFalling::backScene);
            EXPECT_EQ(cw.w.hero->statusHero, StatusHero::fallB);
            EXPECT_EQ(cw.w.hero->mesAniRunNow, TypeAniRun::dieBackScene);
        } else {
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_TRUE(reports.crashes.empty());
            EXPECT_FALSE(Modules::useSkis) << "the hoverboard is used up";
            // The first bump had brought the chaser to 1, so reading 2 shows that using up the
            // hoverboard also sends it back.
            EXPECT_EQ(Modules::distanceEnemy, 2);
            EXPECT_EQ(cw.w.hero->statusHero, StatusHero::run);
        }
    }
}

// The same head-on train that ends a run elsewhere. Spending the hoverboard must leave the run in
// play, report no crash and keep the chaser far.
TEST(RunnerContacts, HoverboardTakesAFrontCrashAndTheRunGoesOn) {
    Reports reports;
    ContactWorld cw;
    Modules::useSkis = true;
    cw.Build(Shape::Train, 20.0f);
    cw.w.FramesUntil([&] { return !Modules::useSkis; }, 2.0f);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_TRUE(reports.crashes.empty());
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST(RunnerContacts, StumbleWithTheChaserNearIsACatch) {
    Reports reports;
    ContactWorld cw;
    Modules::distanceEnemy = 1;  // the first seconds of a run, or a second stumble soon after one
    cw.Solid("train", 1, -10, {4, 5.2f, 60});
    cw.w.hero->MoveRight(true);
    cw.w.FramesUntil([&] { return Modules::statusGame != StatusGame::play; }, 1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    ASSERT_EQ(reports.crashes.size(), 1u);
    EXPECT_EQ(reports.crashes[0], TypeFalling::policeCatch);
    EXPECT_EQ(Modules::distanceEnemy, 0);
    EXPECT_EQ(cw.w.hero->statusHero, StatusHero::fallC);
}

TEST(RunnerContacts, AThinFenceIsHitFromEveryStartPhaseAtEveryDisplayRate) {
    // The world moves once a frame and contacts are found every 50 Hz step: at the speed cap a
    // 0.5-unit fence and the runner's 1-unit body are less than two frames of travel deep.
    const float cap = 50.0f * 1.5f;
    for (float hz : {20.0f, 60.0f, 144.0f}) {
        int missed = 0;
        // The starts are spread over one frame of travel. At 20 Hz and 75 units a second a frame
        // is 3.75 units, so k = 12 puts the fence at 21.875 instead of 20, and the contact falls
        // at another point between two physics steps.
        const int phases = 24;
        for (int k = 0; k < phases; ++k) {
            Reports reports;
            // The track takes its speed from this argument and the runner's side from speedGame on
            // the next line. Both stand for the cap and have to agree.
            ContactWorld cw(cap);
            Modules::speedGame = 1.5f;
            // Each start lies a different fraction of a frame's travel further away.
            cw.Solid("low", 0, 20.0f + cap / hz * static_cast<float>(k) / phases, {4, 1.3f, 0.5f});
            float t = 0;
            while (t < 1.0f && Modules::statusGame == StatusGame::play) {
                cw.w.world.Frame(1.0f / hz);
                t += 1.0f / hz;
            }
            // A double report or a crash of another kind counts as missed too, so a fence that is
            // noticed in the wrong way also fails.
            if (Modules::statusGame != StatusGame::over || reports.crashes.size() != 1 || reports.crashes[0] != TypeFalling::front) ++missed;
        }
        EXPECT_EQ(missed, 0) << hz << " Hz: the fence passed through the runner from " << missed << " of " << phases << " starts";
    }
}

TEST(CrashPresentation, ACrashIntoAFaceCracksTheGlassEveryCrashShakesAndTheCameraComesBackToRest) {
    struct Case {
        const char* name;
        bool catchByChaser;  // a stumble with the chaser near, else a train met head-on
        bool cracks;
    };
    const Case cases[] = {{"train front", false, true}, {"caught by the chaser", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactWorld cw;
        engine::GameObject* cam = cw.w.world.CreateObject("Main Camera");
        const vec3 rest(0, 6, -12);
        cam->transform()->SetPosition(rest);
        auto* show = cam->AddComponent<CrashPresentation>();
        engine::GameObject* glass = cw.w.world.CreateObject("panelCrackGlass");
        // Hidden at first, so finding it active later can only mean that the crash showed it.
        glass->SetActive(false);
        Modules::panelCrackGlass = glass;
        if (c.catchByChaser) {
            Modules::distanceEnemy = 1;
            cw.Solid("train", 1, -10, {4, 5.2f, 60});
            cw.w.hero->MoveRight(true);
        } else {
            cw.Build(Shape::Train, 15.0f);
        }
        cw.w.FramesUntil([&] { return Modules::statusGame == StatusGame::over; }, 2.0f);
        ASSERT_EQ(Modules::statusGame, StatusGame::over);
        float shaken = 0;
        // A shake may pass through the rest position on a single frame, so the largest offset over
        // 15 frames, a quarter of a second, is kept.
        for (int i = 0; i < 15; ++i) {
            cw.w.Frames(1);
            shaken = std::max(shaken, glm::length(cam->transform()->position() - rest));
        }
        EXPECT_EQ(glass->activeSelf(), c.cracks);
        EXPECT_GT(shaken, 0.05f) << "the camera shook";
        EXPECT_LT(shaken, 1.0f);
        cw.w.FramesUntil([&] { return show->ShakeLeft() <= 0; }, 2.0f);
        // Further frames after the shake has run out let the camera settle at its final place
        // before the drift is measured.
        cw.w.Frames(2);
        EXPECT_LT(glm::length(cam->transform()->position() - rest), 1e-4f) << "the shake leaves no drift behind";
        // ResetRunRegistry does not clear this pointer, and the glass goes with this world, so
        // leaving it set would hand the next case a dead object.
        Modules::panelCrackGlass = nullptr;
    }
}
