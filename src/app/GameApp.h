#pragma once
// One running game: the world, its platform back ends and the scene list. The window, the
// headless runner and the tests all start the game through this, so they run the same steps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/World.h"

namespace engine {
class KeyValueStore;
class HttpClient;
class AudioSystem;
class TextRasterizer;
class Renderer;
}

struct GameAppOptions {
    std::string dataDir;                 // empty: the per-user data folder
    std::string contentDir;              // empty: found beside the executable or in the source tree
    std::optional<engine::DateTime> now; // a fixed start for the clock (advances with game time)
    std::optional<uint32_t> seed;
    bool headless = false;               // no sound, no fonts, no network
    bool offline = false;                // no network even with a window
};

class GameApp {
public:
    explicit GameApp(GameAppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    engine::World& world() { return *world_; }
    const GameAppOptions& options() const { return options_; }
    // Registers every scene and loads `firstScene` now.
    void Boot(const std::string& firstScene = "StartScene");
    // Saves what must survive before the process ends: a run in progress is banked as game over
    // would bank it, then the store is flushed. Call it while the world still stands.
    void Shutdown();

private:
    GameAppOptions options_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::Clock> clock_;
    std::unique_ptr<engine::HttpClient> http_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::TextRasterizer> text_;
    std::unique_ptr<engine::World> world_;
};

// Registers "StartScene", "BaseScene", "LoadingScene" and "MainGame" (and the tool scenes).
void RegisterGameScenes(engine::World& world);
