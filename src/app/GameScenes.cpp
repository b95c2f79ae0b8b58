#include "app/DemoScene.h"
#include "app/GameApp.h"
#include "platform/core/GameObject.h"
#include "services/MainThread.h"
#include "state/LoadDataGame.h"

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene("StartScene", [](engine::World& w) {
        engine::GameObject* hub = w.CreateObject("PluginManager");
        hub->DontDestroyOnLoad();
        hub->AddComponent<MainThread>();
        w.CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
        w.LoadScene("MainGame");
    });
    world.RegisterScene("MainGame", [](engine::World& w) { BuildDemoScene(w); });
}
