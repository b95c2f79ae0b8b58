#pragma once
// A small run world for the runner, chaser and camera tests: real Bullet physics, a real SQLite
// store in a temporary folder, null sound and renderer, a static floor of 40-unit tiles with
// side walls, and the runner built by the game's own factory. Time moves only through Frames().
#include "support/HeadlessServices.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Paths.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "run/BarrierInformation.h"
#include "run/HeroController.h"
#include "run/RunnerFactory.h"
#include "state/Modules.h"

namespace runner_test {

// The registry fields the runner, chaser and camera read, at their start-of-run values.
inline void ResetRunRegistry() {
    Modules::statusGame = StatusGame::menu;
    Modules::gameGuide = "NO";
    Modules::stepGuide = 0;
    Modules::speedGame = 0.78f;
    Modules::speedAddMoreUse = 1;
    Modules::speedSlowCollider = 0;
    Modules::distanceEnemy = 1;
    Modules::timeFarEnemy = 5;
    Modules::moreSpeedAni = 0;
    Modules::maxSpeedAni = 1.75f;
    Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = false;
    Modules::useJumper = Modules::useXPoint = Modules::useCable = Modules::useBonus = false;
    Modules::allowUseHoverbike = true;
    Modules::mRespawn = false;
    Modules::startViewOnline = false;
    Modules::mainCharacter = nullptr;
    Modules::mCurrentHeroController = nullptr;
    Modules::panelViewEnemy = nullptr;
    Modules::panelChallenge = nullptr;
    Modules::mesSaveMeBox = nullptr;
}

class RunWorld {
public:
    explicit RunWorld(bool withRunner = true) {
        ResetRunRegistry();
        services_.Install(world, std::string(LANEDASH_SOURCE_DIR) + "/content");
        engine::PhysicsWorld::Attach(world);
        for (int i = -1; i <= 1; ++i) AddBox("Floor", {0, -0.5f, 40.0f * i}, {16, 1, 40}, "RNK-Terrain");
        AddBox("WallLeft", {-8.75f, 3, 0}, {1.5f, 6, 120}, "RNK-Barrier")->AddComponent<BarrierInformation>();
        AddBox("WallRight", {8.75f, 3, 0}, {1.5f, 6, 120}, "RNK-Barrier")->AddComponent<BarrierInformation>();
        if (withRunner) {
            runner = BuildRunner(world);
            hero = runner->GetComponent<HeroController>();
            Frames(30);  // settle on the floor
        }
    }
    ~RunWorld() { ResetRunRegistry(); }

    // A static box with its top, sides and layer as given (size is the full size).
    engine::GameObject* AddBox(const std::string& name, engine::vec3 center, engine::vec3 size, const char* layer) {
        engine::GameObject* o = world.CreateObject(name);
        o->layer = engine::LayerMask::NameToLayer(layer);
        o->transform()->SetPosition(center);
        o->AddComponent<engine::BoxCollider>(size);
        return o;
    }

    // Puts the run into play with the runner restarted, as the run flow does when play begins.
    void StartPlay() {
        Modules::statusGame = StatusGame::play;
        hero->SetupShowMenu(0);
        hero->ReStart();
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    // Frames until `done` holds or `maxSeconds` pass; returns the simulated seconds taken.
    template <typename F> float FramesUntil(F done, float maxSeconds, float dt = 1.0f / 60.0f) {
        float t = 0;
        while (t < maxSeconds && !done()) {
            world.Frame(dt);
            t += dt;
        }
        return t;
    }

    float X() const { return runner->transform()->position().x; }
    float Y() const { return runner->transform()->position().y; }

private:
    testsupport::HeadlessServices services_{"runner-test", engine::DateTime{2024, 5, 1, 12, 0, 0}};

public:
    engine::World world;
    engine::GameObject* runner = nullptr;
    HeroController* hero = nullptr;
};

} // namespace runner_test
