#include "app/DemoScene.h"
#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "services/MainThread.h"
#include "localisation/LanguageHandler.h"
#include "state/GameDataHandler.h"
#include "state/LoadDataGame.h"

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene("StartScene", [](engine::World& w) {
        engine::GameObject* hub = w.CreateObject("PluginManager");
        hub->DontDestroyOnLoad();
        hub->AddComponent<MainThread>();
        // The launch steps, in the order a launch runs them; the snapshot and the language
        // live for the whole process.
        w.CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
        engine::GameObject* keep = w.CreateObject("GameDataHandler");
        keep->DontDestroyOnLoad();
        keep->AddComponent<GameDataHandler>();
        keep->AddComponent<LanguageHandler>();
        w.LoadScene("MainGame");
    });
    world.RegisterScene("MainGame", [](engine::World& w) { BuildDemoScene(w); });
}
