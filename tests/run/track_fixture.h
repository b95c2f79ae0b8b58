#pragma once
// A world for the track and run-flow tests: real Bullet physics, a real SQLite store in a
// temporary folder, a fixed clock, no network and no sound, the shipped content (or a small
// library built in the test), the segment pool and a track controller on a camera. Time moves
// only through Frames() at 60 Hz.
#include "support/HeadlessServices.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Paths.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "run/CreatePoolTerrains.h"
#include "run/RunTuning.h"
#include "run/SegmentLibrary.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"
#include "state/Modules.h"

namespace track_test {

inline std::string ContentDir() { return std::string(LANEDASH_SOURCE_DIR) + "/content"; }

// The registry fields the track and the run flow read, at their first-launch values.
inline void ResetTrackRegistry() {
    Modules::statusGame = StatusGame::menu;
    Modules::gameGuide = "NO";
    Modules::stepGuide = 0;
    Modules::speedGame = Modules::minSpeedGame = 0.78f;
    Modules::maxSpeedGame = 1.5f;
    Modules::speedAddMoreUse = 1;
    Modules::scorePlayer = 0;
    Modules::coinPlayer = 0;
    Modules::xPointPlayer = 1;
    Modules::totalCoin = 0;
    Modules::totalScore = 100;
    Modules::totalMysteryBox = 0;
    Modules::useBonus = Modules::useRocket = Modules::useCable = false;
    Modules::runGameOverEffect = Modules::getPointFirst = false;
    Modules::indexTypeTerrain = 0;
    Modules::indexRunTerrain = 0;
    Modules::pointRunTerrain = 0;
    Modules::pointHeroTerrain = 0;
    Modules::listCodeTerrain.clear();
    Modules::mainCharacter = nullptr;
    Modules::mCurrentHeroController = nullptr;
    Modules::panelBGEffectBonus = Modules::panelHighScoreNow = Modules::textScorePlay = nullptr;
    Modules::containMainGame = Modules::containHighScore = Modules::containOpenBox = Modules::containAchievement = nullptr;
}

// A design with only a length: a plain stretch of track.
inline SegmentDesign Plain(const std::string& code, float length, bool menu = true) {
    SegmentDesign d;
    d.code = code;
    d.file = "test/" + code + ".seg";
    d.length = length;
    d.supportMenu = menu;
    return d;
}

class TrackWorld {
    testsupport::HeadlessServices services_{"track-test", engine::DateTime{2024, 5, 1, 10, 0, 0}};

public:
    // With `library` null the shipped content is used.
    explicit TrackWorld(const SegmentLibrary* library = nullptr) {
        ResetTrackRegistry();
        services_.Install(world, ContentDir());
        engine::PhysicsWorld::Attach(world);
        lib = library ? library : &SegmentLibrary::Shared(ContentDir());
        tuning = RunTuning::Shared(ContentDir());
        engine::GameObject* poolObj = world.CreateObject("PoolTerrains");
        pool = poolObj->AddComponent<CreatePoolTerrains>();
        pool->SetLibrary(*lib);
        pool->tuning = tuning;
        Modules::poolTerrains = poolObj;
        engine::GameObject* cam = world.CreateObject("Main Camera");
        cam->AddComponent<engine::Camera>();
        track = cam->AddComponent<TerrainController>();
        track->poolTerrains = pool;
        track->listIndexScenesNormal = lib->NormalScenes();
        track->listIndexScenesBonus = lib->BonusScenes();
        track->ApplyTuning(tuning);
    }
    ~TrackWorld() {
        ResetTrackRegistry();
        Modules::poolTerrains = nullptr;
    }

    void BuildPool() {
        pool->CallStart();
        pool->BuildAll();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    float Z(int i) const { return track->listShowTerrain[static_cast<size_t>(i)]->transform()->localPosition().z; }
    float L(int i) const { return track->listShowTerrain[static_cast<size_t>(i)]->lengthTerrain; }
    std::string Code(int i) const { return track->listShowTerrain[static_cast<size_t>(i)]->codeTerrain; }

    engine::World world;
    const SegmentLibrary* lib = nullptr;
    RunTuning tuning;
    CreatePoolTerrains* pool = nullptr;
    TerrainController* track = nullptr;
    engine::KeyValueStore* store() { return services_.store.get(); }
};

} // namespace track_test
