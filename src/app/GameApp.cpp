#include "app/GameApp.h"

#include "app/StateCommands.h"
#include "app/desktop/DesktopAdvertSeams.h"
#include "app/desktop/DesktopSeams.h"
#include "platform/audio/SdlAudio.h"
#include "platform/core/Log.h"
#include "platform/core/NullAudio.h"
#include "platform/core/NullHttpClient.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/SdlTextRasterizer.h"
#include "platform/ui/NullTextRasterizer.h"
#include "services/ServiceOverlay.h"
#include "services/ToastPopupScript.h"
#include "state/Modules.h"
#include "services/ServiceSettings.h"

GameApp::GameApp(GameAppOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) options_.dataDir = engine::Paths::DefaultDataDir();
    if (options_.contentDir.empty()) options_.contentDir = engine::Paths::DefaultContentDir();
    if (std::string problem = engine::Paths::DataDirProblem(options_.dataDir, true); !problem.empty())
        saveProblem_ = options_.dataDir + " " + problem;
    else
        engine::Log::SetFile(options_.dataDir + "/lanedash.log");

    std::string whyNot;
    if (saveProblem_.empty()) store_ = engine::SqliteKeyValueStore::Open(options_.dataDir + "/" + kPrefsFileName, &whyNot);
    if (!store_) {
        if (saveProblem_.empty()) saveProblem_ = "the settings store in " + options_.dataDir + " cannot be opened: " + whyNot;
        store_ = engine::SqliteKeyValueStore::OpenInMemory();
    }
    if (!saveProblem_.empty()) LOGE("App") << "progress will not be saved: " << saveProblem_ << "; this session's progress stays in memory";
    // The command line's server wins over the settings file's; --offline over both.
    ServiceSettings::SetServerOverride(options_.offline ? std::string() : options_.server);
    bool hasServer = !options_.offline && !ServiceSettings::Load(options_.contentDir + "/settings.json").server.empty();
    if (options_.offline || (options_.headless && !hasServer))
        http_ = std::make_unique<engine::NullHttpClient>();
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

void GameApp::RegisterScenes() {
    if (scenesRegistered_) return;
    scenesRegistered_ = true;
    bool desktop = options_.standIns == SdkStandIns::Desktop || (options_.standIns == SdkStandIns::Default && !options_.headless);
    std::string ads = options_.adsScript;
    ServiceSeamsFactory seams;
    if (desktop) {
        seams = [ads](engine::World& w) {
            ServiceSeams s = DesktopSeams(w);
            AddDesktopAdverts(w, s, ads);
            return s;
        };
    } else if (!ads.empty() && ads != "none") {
        // A headless run with scripted adverts: those, and the null stand-ins for the rest.
        seams = [ads](engine::World& w) {
            ServiceSeams s;
            AddDesktopAdverts(w, s, ads);
            return s;
        };
    }
    RegisterGameScenes(*world_, seams);
    if (options_.extraScenes) options_.extraScenes(*world_);
}

void GameApp::Boot(const std::string& firstScene) {
    RegisterScenes();
    world_->LoadSceneImmediate(firstScene);
    // Said on screen at once: a player who cannot see it would lose this session's progress.
    if (!saveProblem_.empty()) ServiceOverlay::Of(*world_)->toast->Show(kSaveProblemNotice + saveProblem_);
}

void GameApp::Shutdown() {
    // Closing the game mid-run, or in the two seconds between a fatal crash and its game over,
    // keeps the run's coins, pickups and best score exactly as game over would.
    Modules::BankRun();
    if (store_) store_->Save();
}
