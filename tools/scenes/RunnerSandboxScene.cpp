/*
 * Sets up a short run with the game's own runner, chaser and camera, and plays it from a timed
 * list of actions instead of key presses. The ground stays where it is; sleepers and posts slide
 * past to give the sense of speed, and they move only while the shared game state says play. The
 * timeline switches that state, moves the hero, brings in a train for him to hit, and then starts
 * over. The hero must be registered as the current one before the timeline starts.
 */
#include "scenes/RunnerSandboxScene.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "run/BarrierInformation.h"
#include "run/CameraController.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "run/RunnerFactory.h"
#include "state/Modules.h"

using namespace engine;

namespace {

vec4 Rgb(int hex, float a = 1) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}

// Places a box by its world centre and full size. A null layer leaves the object's own layer
// unchanged, and a collider, when asked for, has the same size as the visible box.
GameObject* AddBox(World& world, const char* name, vec3 center, vec3 size, MaterialPtr mat, const char* layer, bool collide) {
    GameObject* o = world.CreateObject(name);
    o->transform()->SetPosition(center);
    auto box = Meshes::Box(size);
    o->AddComponent<MeshRenderer>(box, std::move(mat))->castShadow = false;
    if (layer) o->layer = LayerMask::NameToLayer(layer);
    if (collide) o->AddComponent<BoxCollider>(size);
    return o;
}

// Sleepers and side posts that stream towards the camera at the world's speed, so a still
// picture of a running character reads as running.
class SandboxScroller : public Component {
public:
    std::vector<Transform*> items;
    float spacing = 4;
    // Must equal the number of rows times their spacing, here 40 times 4. Otherwise a wrapped row
    // would land on another one or leave a gap.
    float span = 160;
    void Update() override {
        // With the values this scene sets, 50 * 0.78 * 1 gives 39 units a second. The factors are
        // read again each frame, so a change during the run takes effect at once.
        float speed = 50.0f * Modules::speedGame * Modules::speedAddMoreUse;
        if (Modules::statusGame != StatusGame::play) speed = 0;
        float dz = speed * world().time().deltaTime;
        for (Transform* t : items) {
            vec3 p = t->position();
            p.z -= dz;
            // Adding the span keeps the overshoot, so -40.65 becomes 119.35 and the rows stay
            // evenly spaced.
            if (p.z < -40) p.z += span;
            t->SetPosition(p);
        }
    }
};

// The scripted player: one timeline of actions, replayed every cycle.
class SandboxDirector : public Component {
public:
    // Set by the scene builder before Start, since Begin and its steps use them without a null
    // check.
    CameraController* camera = nullptr;
    EnemyController* chaser = nullptr;
    GameObject* train = nullptr;

    void Start() override { Begin(); }

    void Update() override {
        // Several steps can fall due in one long frame, and they then run in list order. The loop
        // stops at the first step that is not due yet, so the list must be in rising order of
        // time.
        t_ += world().time().deltaTime;
        while (next_ < steps_.size() && t_ >= steps_[next_].first) steps_[next_++].second();
    }

private:
    // Puts clock, game state, hero and camera back to the opening and fills the list again. The
    // hero is looked up anew for each cycle and must exist by then.
    void Begin() {
        t_ = 0;
        next_ = 0;
        Modules::statusGame = StatusGame::menu;
        Modules::distanceEnemy = 1;
        HeroController* hero = Modules::mCurrentHeroController;
        hero->CallAniIdlesLoop();
        camera->CallStart();
        auto at = [this](float s, std::function<void()> fn) { steps_.push_back({s, std::move(fn)}); };
        steps_.clear();
        at(1.0f, [this] { camera->animator->SetTrigger("TriPlay"); });
        // Setting the state to play is also what starts the sleepers and posts moving. The
        // camera's trigger fires 1.6 seconds earlier, ahead of the run.
        at(2.6f, [this, hero] {
            Modules::statusGame = StatusGame::play;
            hero->SetupShowMenu(0);
            hero->ReStart();
            chaser->ReStart(false);
        });
        at(3.4f, [hero] { hero->MoveRight(true); });
        at(4.2f, [hero] { hero->MoveUp(true); });
        at(5.4f, [hero] { hero->MoveLeft(true); });
        at(5.9f, [hero] { hero->MoveLeft(true); });
        at(6.6f, [hero] { hero->MoveDown(true); });
        at(7.6f, [hero] { hero->MoveRight(true); });
        at(8.2f, [hero] { hero->MoveUp(true); });
        // The train does not scroll; it appears in the right lane, covering z from -5 to 9. The
        // sideways moves so far, right, left, left, right, cancel out, so the next one goes from
        // the middle lane into its side.
        at(10.4f, [this] { train->SetActive(true); });
        at(10.5f, [hero] { hero->MoveRight(true); });  // into the train's side: a stumble
        at(11.6f, [this] { train->SetActive(false); });
        at(12.4f, [hero] { hero->MoveUp(true); });
        at(13.6f, [hero] { hero->MoveLeft(true); });
        // Ends the cycle: the state goes back to menu, which stops the scrolling, and the hero
        // returns to the origin before the timeline begins again.
        at(17.5f, [this] {
            Modules::statusGame = StatusGame::menu;
            Modules::mCurrentHeroController->transform()->SetPosition(vec3(0.0f));
            Begin();
        });
    }

    float t_ = 0;
    size_t next_ = 0;
    std::vector<std::pair<float, std::function<void()>>> steps_;
};

} // namespace

void BuildRunnerSandboxScene(World& world) {
    RenderSettings::fog.enabled = true;
    RenderSettings::fog.start = 50;
    RenderSettings::fog.end = 150;
    RenderSettings::fog.color = vec3(Rgb(0xd9ecf7));
    RenderSettings::light.direction = {-0.45f, -1.0f, 0.55f};
    // Clears any bend another scene has set, so the track here is straight.
    RenderSettings::bend = BendSettings{};
    Modules::gameGuide = "NO";
    Modules::speedGame = 0.78f;
    Modules::speedAddMoreUse = 1;

    PhysicsWorld::Attach(world);
    auto ground = MakeMaterial(Rgb(0x8d7f6f), "Ballast");
    auto lane = MakeMaterial(Rgb(0x6f645a), "Bed");
    auto rail = MakeMaterial(Rgb(0xb8bcc4), "Rail");
    auto sleeper = MakeMaterial(Rgb(0x7a5236), "Sleeper");
    auto wall = MakeMaterial(Rgb(0xe8d3a8), "Wall");
    auto post = MakeMaterial(Rgb(0x4a4d55), "Post");
    auto trainMat = MakeMaterial(Rgb(0x2f7fd0), "Train");
    auto grass = MakeMaterial(Rgb(0x86c75a), "Grass");

    // Five pieces of 40 cover z from -60 to 140, with their top at y = 0. The floor itself does
    // not move, so the hero keeps ground under him however long the run lasts.
    for (int i = -1; i <= 3; ++i) AddBox(world, "Floor", {0, -0.5f, 40.0f * i}, {16, 1, 40}, ground, "RNK-Terrain", true);
    AddBox(world, "GrassLeft", {-30, -0.6f, 60}, {40, 1, 200}, grass, nullptr, false);
    AddBox(world, "GrassRight", {30, -0.6f, 60}, {40, 1, 200}, grass, nullptr, false);
    for (int l = -1; l <= 1; ++l) {
        AddBox(world, "LaneBed", {5.0f * l, 0.02f, 60}, {3.6f, 0.05f, 200}, lane, nullptr, false);
        for (float s : {-0.75f, 0.75f}) AddBox(world, "Rail", {5.0f * l + s, 0.18f, 60}, {0.18f, 0.3f, 200}, rail, nullptr, false);
    }
    // The walls are 1.5 thick, so their inner faces are at 8, the edge of the floor.
    for (float x : {-8.75f, 8.75f}) {
        GameObject* w = AddBox(world, "SideWall", {x, 1.5f, 60}, {1.5f, 3, 200}, wall, "RNK-Barrier", true);
        w->AddComponent<BarrierInformation>();
    }

    GameObject* scrollRoot = world.CreateObject("Scroller");
    auto* scroller = scrollRoot->AddComponent<SandboxScroller>();
    // Rows start at -40, the point where the scroller wraps them, and end at 116, one spacing
    // short of the full span.
    for (int i = 0; i < 40; ++i) {
        float z = -40.0f + i * 4.0f;
        for (int l = -1; l <= 1; ++l)
            scroller->items.push_back(AddBox(world, "Sleeper", {5.0f * l, 0.08f, z}, {2.6f, 0.12f, 0.5f}, sleeper, nullptr, false)->transform());
        if (i % 3 == 0)
            for (float x : {-8.75f, 8.75f})
                scroller->items.push_back(AddBox(world, "Post", {x, 3.6f, z}, {0.35f, 1.2f, 0.35f}, post, nullptr, false)->transform());
    }

    GameObject* train = AddBox(world, "Train", {5, 2.6f, 2}, {3.6f, 5.2f, 14}, trainMat, "RNK-Barrier", true);
    train->AddComponent<BarrierInformation>();
    // Hidden until the timeline shows it, and hidden again after the stumble, so a new cycle
    // starts with the right lane clear.
    train->SetActive(false);

    GameObject* cameraObject = BuildRunCamera(world);
    cameraObject->GetComponent<Camera>()->clearColor = Rgb(0xa9d2f0);
    BuildRunner(world);
    GameObject* chaser = BuildChaser(world);

    // Created last, when the camera, chaser and train it points to already exist.
    auto* director = world.CreateObject("SandboxDirector")->AddComponent<SandboxDirector>();
    director->camera = cameraObject->GetComponent<CameraController>();
    director->chaser = chaser->GetComponent<EnemyController>();
    director->train = train;
}
