#pragma once
// A headless launch of the game's start-up on a real SQLite store in a temporary data folder,
// with a settable clock. Relaunch() ends the "process" (saving as the app does at quit) and
// starts it again on the same folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "localisation/LanguageHandler.h"
#include "localisation/SystemLanguage.h"
#include "localisation/TextReader.h"
#include "platform/core/Clock.h"
#include "platform/core/DeviceId.h"
#include "platform/core/GameObject.h"
#include "platform/core/NullHttpClient.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "state/GameConstants_Corvel.h"
#include "state/GameDataHandler.h"
#include "state/LoadDataGame.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace statetest {

inline std::string WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return path;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The registry as a fresh process has it, for the fields whose restore depends on the value
// already held (the best score, the player's name) or that tests change directly.
inline void ResetRegistry() {
    Modules::totalScore = 100;
    Modules::fbName = "Null";
    Modules::indexLanguage = 0;
    Modules::totalUseGame = 0;
    Modules::newMissions = false;
    Modules::newChallenge = false;
    Modules::mListPopupsData.clear();
    Modules::EventDay = "0000000";
    Modules::listHeroUse.clear();
    Modules::updateTextData.Clear();
    SaveLoadData::SetStore(nullptr);
    SaveLoadData::ResetCipherKey();
    GameConstants_Corvel::SetDataFolder("");
    LoadDataGame::popupsConfig = nullptr;
    LanguageHandler::observers.clear();
    LanguageHandler::isSceneLoading = true;
    SystemLanguage::Override(std::string());
}

class StateTestWorld {
public:
    explicit StateTestWorld(engine::DateTime now = {2026, 12, 17, 20, 0, 0}, std::string dataDir = "")
        : ownsDir(dataDir.empty()), dir(dataDir.empty() ? engine::Paths::MakeTempDir("lanedash-state") : std::move(dataDir)), clock(now) {
        ResetRegistry();
        Open();
    }
    ~StateTestWorld() {
        Close(true);
        ResetRegistry();
        std::error_code ec;
        if (ownsDir) std::filesystem::remove_all(dir, ec);
    }

    std::string StorePath() const { return dir + "/prefs.sqlite"; }
    std::string GameDataPath() const { return dir + "/GameData.dat"; }

    // Runs the start scene's loaders, as a launch does.
    void Launch() {
        engine::GameObject* start = world->CreateObject("LoadDataGame");
        start->AddComponent<LoadDataGame>();
        start->AddComponent<GameDataHandler>();
    }

    // Values stored from here on verify on this device's launches.
    void BindKeyToDevice() { SaveLoadData::SetCipherKeyFromDevice(engine::DeviceId::Get(dir)); }

    // Quits (saving, as the app does at quit, unless told not to) and starts again.
    void Relaunch(bool saveAtQuit = true) {
        Close(saveAtQuit);
        ResetRegistry();
        Open();
        Launch();
    }

    void Close(bool save) {
        if (save && store) store->Save();
        world.reset();
        store.reset();
    }

    void Open() {
        store = engine::SqliteKeyValueStore::Open(StorePath());
        world = std::make_unique<engine::World>();
        auto& s = world->services();
        s.store = store.get();
        s.clock = &clock;
        s.http = &http;
        s.dataDir = dir;
        s.contentDir = engine::Paths::DefaultContentDir();
    }

    bool ownsDir;
    std::string dir;
    engine::FixedClock clock;
    engine::NullHttpClient http;
    std::unique_ptr<engine::SqliteKeyValueStore> store;
    std::unique_ptr<engine::World> world;
};

} // namespace statetest
