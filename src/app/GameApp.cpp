#include "app/GameApp.h"

#include "app/StateCommands.h"
#include "platform/audio/SdlAudio.h"
#include "platform/core/AudioSystem.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/SdlTextRasterizer.h"
#include "platform/ui/NullTextRasterizer.h"
#include "state/Modules.h"

GameApp::GameApp(GameAppOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) options_.dataDir = engine::Paths::DefaultDataDir();
    if (options_.contentDir.empty()) options_.contentDir = engine::Paths::DefaultContentDir();
    engine::Paths::EnsureDir(options_.dataDir);
    engine::Log::SetFile(options_.dataDir + "/lanedash.log");

    store_ = engine::SqliteKeyValueStore::Open(options_.dataDir + "/" + kPrefsFileName);
    if (!store_) {
        LOGE("App") << "the settings store could not be opened; progress of this session stays in memory";
        store_ = engine::SqliteKeyValueStore::OpenInMemory();
    }
    if (options_.offline || options_.headless)
        http_ = std::make_unique<engine::OfflineHttpClient>();
    else
        http_ = std::make_unique<engine::CurlHttpClient>();
    if (options_.headless) {
        audio_ = std::make_unique<engine::NullAudio>();
        text_ = std::make_unique<engine::NullTextRasterizer>();
    } else {
        audio_ = std::make_unique<engine::SdlAudio>(options_.contentDir);
        text_ = std::make_unique<engine::SdlTextRasterizer>(engine::FontLibrary::DefaultSearchDirs(options_.contentDir));
    }

    world_ = std::make_unique<engine::World>();
    engine::World* w = world_.get();
    if (options_.now)
        clock_ = std::make_unique<engine::FixedClock>(*options_.now, [w] { return w->time().unscaledTime; });
    else
        clock_ = std::make_unique<engine::SystemClock>();
    if (options_.seed) engine::Random::Seed(*options_.seed);

    engine::PlatformServices& s = world_->services();
    s.store = store_.get();
    s.clock = clock_.get();
    s.http = http_.get();
    s.audio = audio_.get();
    s.text = text_.get();
    s.dataDir = options_.dataDir;
    s.contentDir = options_.contentDir;
}

GameApp::~GameApp() {
    // A run still in progress is banked while its world stands (a no-op after Shutdown). Then
    // the world goes: its objects may save through the store as they close, and the store drops
    // whatever was not saved when it closes.
    Modules::BankRun();
    world_.reset();
    if (store_) store_->Save();
}

void GameApp::Boot(const std::string& firstScene) {
    RegisterGameScenes(*world_);
    world_->LoadSceneImmediate(firstScene);
}

void GameApp::Shutdown() {
    // Closing the game mid-run, or in the two seconds between a fatal crash and its game over,
    // keeps the run's coins, pickups and best score exactly as game over would.
    Modules::BankRun();
    if (store_) store_->Save();
}
