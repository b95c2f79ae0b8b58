// The run camera as the player sees it: the whole game headless, driven frame by frame, with the
// runner's meshes projected through the main camera the way the renderer projects them (view
// from the camera's pose, the game area's aspect, the world bend on bent materials).
#include <algorithm>
#include <cmath>

#include "effects/GameUi.h"
#include "game_fixture.h"
#include "platform/core/Rendering.h"
#include "platform/gl/Letterbox.h"
#include "platform/gl/ViewCulling.h"
#include "effects/GameUi.h"
#include "run/AutoPlayer.h"
#include "run/CameraController.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"

namespace game_test {

namespace {

using engine::mat4;
using engine::vec3;
using engine::vec4;

// Normalised device coordinates of what is drawn: -1..1 across and up the game area. Corners
// nearer than the near plane are counted apart, not placed.
struct ScreenBox {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool any = false;
    int behind = 0;
    float Margin() const { return std::min({minX + 1, 1 - maxX, minY + 1, 1 - maxY}); }
    bool Overlaps(const ScreenBox& o) const { return any && o.any && minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
};

// The bounds on screen of every mesh drawn under `root`, as the renderer would place them.
ScreenBox OnScreen(engine::GameObject* root) {
    ScreenBox box;
    engine::Camera* cam = engine::Camera::Main();
    if (!cam || !root) return box;
    engine::Transform* ct = cam->transform();
    mat4 view = glm::inverse(glm::translate(mat4(1.0f), ct->position()) * glm::mat4_cast(ct->rotation()));
    float aspect = engine::Letterbox::kReferenceAspect;
    float fovY = cam->fieldOfView * engine::Mathf::Deg2Rad;
    mat4 proj = glm::perspective(fovY, aspect, cam->nearClip, cam->farClip) * glm::scale(mat4(1.0f), vec3(1, 1, -1));
    for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (!r->enabled() || !r->mesh || !r->gameObject()->activeInHierarchy()) continue;
        mat4 modelView = view * r->transform()->LocalToWorldMatrix();
        const vec3 lo = r->mesh->boundsMin, hi = r->mesh->boundsMax;
        for (int i = 0; i < 8; ++i) {
            vec4 v = modelView * vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
            if (v.z < cam->nearClip) {
                ++box.behind;
                continue;
            }
            if (r->material && r->material->bend) {
                engine::vec2 b = engine::ViewCulling::BendOffset(engine::RenderSettings::bend, v.z);
                v.x += b.x;
                v.y += b.y;
            }
            vec4 c = proj * v;
            box.minX = std::min(box.minX, c.x / c.w);
            box.maxX = std::max(box.maxX, c.x / c.w);
            box.minY = std::min(box.minY, c.y / c.w);
            box.maxY = std::max(box.maxY, c.y / c.w);
            box.any = true;
        }
    }
    return box;
}

// The angle in degrees between two orientations, whichever way round.
float TurnBetween(const engine::quat& a, const engine::quat& b) {
    float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
    return 2.0f * std::acos(d) * engine::Mathf::Rad2Deg;
}

float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

class CameraFraming : public Game {
protected:
    engine::GameObject* Camera() { return engine::Camera::Main()->gameObject(); }
    CameraController* Follow() { return Camera()->GetComponent<CameraController>(); }
    void StartAutoPlayer() {
        engine::GameObject* driver = world().CreateObject("AttractMode");
        driver->AddComponent<AutoPlayer>();
    }
};

} // namespace

// Ninety seconds of the built-in player: some thirty lane changes, jumps and rolls among them: at every frame the
// whole runner is drawn inside the game area with room to spare at the edges.
TEST_F(CameraFraming, RunnerStaysInsideTheViewThroughLaneChanges) {
    StartRun();
    StartAutoPlayer();
    const float margin = 0.15f;  // of the half-width: about 40 pixels of a 540-pixel screen
    HeroController* hero = Modules::mCurrentHeroController;
    ASSERT_NE(hero, nullptr);
    int laneChanges = 0, lastLane = hero->numberLaneNew, framesSeen = 0, framesTight = 0;
    ScreenBox worst;
    float worstMargin = 1, worstRunnerX = 0, worstCameraX = 0;
    int worstFrame = -1;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        Frames(1);
        if (Modules::statusGame != StatusGame::play) continue;
        if (hero->numberLaneNew != lastLane) ++laneChanges;
        lastLane = hero->numberLaneNew;
        ScreenBox box = OnScreen(Modules::mainCharacter);
        ASSERT_TRUE(box.any && box.behind == 0);
        ++framesSeen;
        if (box.Margin() < margin) ++framesTight;
        if (box.Margin() < worstMargin) {
            worst = box;
            worstMargin = box.Margin();
            worstFrame = frame;
            worstRunnerX = hero->transform()->position().x;
            worstCameraX = Camera()->transform()->position().x;
        }
    }
    EXPECT_GE(worstMargin, margin) << framesTight << " of " << framesSeen << " frames too close to the edge; the worst, frame "
                                   << worstFrame << ": runner drawn over x " << worst.minX << ".." << worst.maxX << ", y " << worst.minY
                                   << ".." << worst.maxY << " (runner x " << worstRunnerX << ", camera x " << worstCameraX << ")";
    EXPECT_GE(laneChanges, 20) << "the run must exercise lane changes";
}

// Three run starts in a row, each from the menu view through the swing into the follow: the
// camera turns and travels smoothly during the swing, takes over from it without a jump, and
// hardly turns at all once play has begun.
TEST_F(CameraFraming, CameraSwingsSmoothlyIntoEachRunStart) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        ASSERT_TRUE(GameUi::Press(page()->buttonPlay));
        engine::Transform* cam = Camera()->transform();
        engine::quat lastTurn = cam->rotation();
        vec3 lastPos = cam->position();
        float lastYaw = cam->eulerAngles().y;
        float worstSwing = 0, worstPlay = 0, worstYaw = 0, worstStep = 0;
        float playTime = -1;
        for (int frame = 0; frame < 60 * 6 && playTime < 3; ++frame) {
            Frames(1);
            float turn = TurnBetween(lastTurn, cam->rotation());
            worstYaw = std::max(worstYaw, std::fabs(WrapDegrees(cam->eulerAngles().y - lastYaw)));
            worstStep = std::max(worstStep, glm::length(cam->position() - lastPos));
            lastTurn = cam->rotation();
            lastPos = cam->position();
            lastYaw = cam->eulerAngles().y;
            if (Modules::statusGame == StatusGame::play && playTime < 0) playTime = 0;
            if (playTime >= 0) {
                playTime += kFrame;
                worstPlay = std::max(worstPlay, turn);
            } else {
                worstSwing = std::max(worstSwing, turn);
            }
        }
        ASSERT_GE(playTime, 0) << "play never began";
        // The swing turns about 166 degrees in the way in's 1.1 s, eased: at most about 5.5
        // degrees a frame (the whip it replaced turned 132 degrees in one).
        EXPECT_LE(worstSwing, 6.5f) << "degrees in one frame during the swing";
        EXPECT_LE(worstYaw, 6.5f) << "degrees of yaw in one frame";
        EXPECT_LE(worstPlay, 0.5f) << "degrees in one frame once play has begun";
        // The swing travels at most about 0.9 of a unit a frame; a jump at the hand-over is more
        // (the hand-over that snapped moved the camera 2.3 units at once).
        EXPECT_LE(worstStep, 1.1f) << "units in one frame";
        // Back to the menu for the next run.
        PressBack();
        Modules::HomeFromPause();
        for (int i = 0; i < 60 * 5 && !MenuReady(); ++i) Frames(1);
        CloseStartPopups();
        Frames(30);
    }
}

// From the first frame of play the camera holds its full height over the runner on open track:
// no sag while the run's buttons are built under a momentary head start lock.
TEST_F(CameraFraming, NoSagAsPlayBegins) {
    ASSERT_TRUE(GameUi::Press(page()->buttonPlay));
    for (int i = 0; i < 60 * 10 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    float lowest = 1e9f;
    for (int frame = 0; frame < 90; ++frame) {
        lowest = std::min(lowest, Camera()->transform()->position().y - Modules::mainCharacter->transform()->position().y);
        Frames(1);
    }
    EXPECT_NEAR(lowest, Follow()->originPoint.y, 0.01f);
}

// The first seconds of a run, with the chaser near: it runs in from behind the camera (no jump
// into place), and on screen it stays below the runner's feet, its copied jumps included, so it
// never hides the runner or the track ahead.
TEST_F(CameraFraming, ChaserRunsInAndStaysBelowTheRunner) {
    engine::GameObject* chaserObject = page()->createEnemyLeft;
    ASSERT_NE(chaserObject, nullptr);
    auto* chaser = chaserObject->GetComponent<EnemyController>();
    // On foot: the built-in player would fly off on a head start in stock, leaving the chaser.
    Modules::totalHeadStart = 0;
    ASSERT_TRUE(GameUi::Press(page()->buttonPlay));
    StartAutoPlayer();
    float lastZ = chaserObject->transform()->position().z, worstStep = 0, worstGap = 1, playTime = -1, arrived = -1;
    float walked = 0, runInStep = 0;
    int framesSeen = 0, chaserJumps = 0, walkFrames = 0;
    bool wasJumping = false;
    for (int frame = 0; frame < 60 * 15 && playTime < 5; ++frame) {
        Frames(1);
        // From the press of play on, through the walk into place and the start of play.
        float z = chaserObject->transform()->position().z;
        worstStep = std::max(worstStep, std::fabs(z - lastZ));
        if (Modules::statusGame == StatusGame::start) {
            walked += std::fabs(z - lastZ);
            ++walkFrames;
        }
        lastZ = z;
        if (Modules::statusGame != StatusGame::play) continue;
        if (playTime < 0) runInStep = Modules::speedGame * static_cast<float>(chaser->speedMoveNearFar) * kFrame;
        playTime = playTime < 0 ? 0 : playTime + kFrame;
        if (arrived < 0 && z >= chaser->pointZNear) arrived = playTime;
        bool jumping = chaser->mesRunAniNow == StatusHero::jump;
        if (jumping && !wasJumping) ++chaserJumps;
        wasJumping = jumping;
        ScreenBox runner = OnScreen(Modules::mainCharacter), chased = OnScreen(chaserObject);
        if (Modules::distanceEnemy != 1 || !chaser->IsMeshShown() || !chased.any) continue;
        ++framesSeen;
        worstGap = std::min(worstGap, runner.minY - chased.maxY);
    }
    ASSERT_GE(playTime, 0) << "play never began";
    // The walk into place covers its way at an even pace in the way in's tuned time, and the run
    // in goes at the chaser's own pace: no frame moves it further than the faster of the two.
    ASSERT_GT(walkFrames, 0) << "no walk into place";
    EXPECT_LE(worstStep, 1.05f * std::max(walked / static_cast<float>(walkFrames), runInStep)) << "units of depth in one frame";
    EXPECT_GT(arrived, 0.5f) << "seconds into play when it reached its near point";
    EXPECT_LT(arrived, 2.5f);
    EXPECT_GE(worstGap, 0.0f) << "the chaser's top reached above the runner's feet on screen";
    EXPECT_GT(framesSeen, 60);
    EXPECT_GE(chaserJumps, 1) << "the opening must include a jump for the chaser to copy";
}

} // namespace game_test
