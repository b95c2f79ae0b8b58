#include "app/GameApp.h"
#include "localisation/LanguageHandler.h"
#include "platform/core/GameObject.h"
#include "run/KeyShortcuts.h"
#include "run/MainGameScene.h"
#include "services/MainThread.h"
#include "services/ServiceHub.h"
#include "state/GameDataHandler.h"
#include "state/LoadDataGame.h"

void RegisterGameScenes(engine::World& world, ServiceSeamsFactory seams) {
    // The launch: the hub object that lives for the whole process, the loaders, then on.
    // The hub probes the network, reads the clock and then loads "BaseScene" itself.
    world.RegisterScene("StartScene", [seams = std::move(seams)](engine::World& w) {
        engine::GameObject* hub = w.CreateObject("PluginManager");
        hub->DontDestroyOnLoad();
        hub->AddComponent<MainThread>();
        BuildServiceHub(w, hub, seams ? seams(w) : ServiceSeams{});
        w.CreateObject("LoadDataGame")->AddComponent<LoadDataGame>();
        engine::GameObject* keep = w.CreateObject("GameDataHandler");
        keep->DontDestroyOnLoad();
        keep->AddComponent<GameDataHandler>();
        keep->AddComponent<LanguageHandler>();
    });
    RegisterServiceScenes(world);
    world.RegisterScene("LoadingScene", BuildLoadingScene);
    world.RegisterScene("MainGame", [](engine::World& w) {
        BuildMainGameScene(w);
        w.CreateObject("KeyShortcuts")->AddComponent<KeyShortcuts>();
    });
}
