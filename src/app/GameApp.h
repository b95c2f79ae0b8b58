#pragma once
// One running game: the world, its platform back ends and the scene list. The window, the
// headless runner and the tests all start the game through this, so they run the same steps.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/World.h"
#include "services/ServiceHub.h"

namespace engine {
class KeyValueStore;
class HttpClient;
class AudioSystem;
class TextRasterizer;
class Renderer;
}

// Which SDK stand-ins the game's services get: the desktop ones (the in-game toast, busy
// indicator and dialogs, analytics.jsonl, the simulated advert networks) or the null ones (every call a no-op,
// dialogs answered as dismissed). Default: desktop with a window, null headless.
enum class SdkStandIns { Default, Null, Desktop };

struct GameAppOptions {
    std::string dataDir;                 // empty: the per-user data folder
    std::string contentDir;              // empty: Paths::DefaultContentDir (beside the game, or installed)
    std::optional<engine::DateTime> now; // a fixed start for the clock (advances with game time)
    std::optional<uint32_t> seed;
    bool headless = false;               // no sound, no fonts, no network unless a server is set
    bool offline = false;                // no network even with a window
    // The game's own server (`--server URL`); empty: the "server" of content/settings.json,
    // and without one the game plays offline on its packaged documents.
    std::string server;
    SdkStandIns standIns = SdkStandIns::Default;
    // How the desktop's advert networks answer: "" as content/desktop_ads.json says (none at
    // all headless), or complete, close, fail or none at once for every network.
    std::string adsScript;
    // More scenes to offer beside the game's (the developer's tool scenes).
    std::function<void(engine::World&)> extraScenes;
};

class GameApp {
public:
    explicit GameApp(GameAppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::World& world() { return *world_; }
    const GameAppOptions& options() const { return options_; }
    // Registers every scene (once; Boot does it too).
    void RegisterScenes();
    // Registers every scene and loads `firstScene` now.
    void Boot(const std::string& firstScene = "StartScene");
    // Saves what must survive before the process ends: a run in progress is banked as game over
    // would bank it, then the store is flushed. Call it while the world still stands.
    void Shutdown();
    // Why this session's progress cannot be saved (the data folder cannot be used, or its
    // settings store cannot be opened), naming the folder; "" when saving works. Set when the
    // game is made; Boot shows it on screen.
    const std::string& saveProblem() const { return saveProblem_; }
    static constexpr const char* kSaveProblemNotice = "Progress will not be saved: ";

private:
    GameAppOptions options_;
    std::string saveProblem_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::Clock> clock_;
    std::unique_ptr<engine::HttpClient> http_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::TextRasterizer> text_;
    std::unique_ptr<engine::World> world_;
    bool scenesRegistered_ = false;
};

// Registers "StartScene", "BaseScene", "LoadingScene" and "MainGame". The start scene's service hub gets its SDK seams from `seams` (unset: the null ones).
void RegisterGameScenes(engine::World& world, ServiceSeamsFactory seams = {});
