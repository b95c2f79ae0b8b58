#include "services/MenuAdHandler_Corvel.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServiceSettings.h"
#include "state/GameDataHandler.h"

void MenuAdHandler_Corvel::Awake() { Instance = this; }

void MenuAdHandler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MenuAdHandler_Corvel::Start() {
    bool online = PluginManager::Instance && PluginManager::Instance->isInternetAvailable;
    if (!online) {
        LoadGameScene();
        return;
    }
    LoadMenuAd();
}

void MenuAdHandler_Corvel::LoadMenuAd() {
    // No menu advert can be shown yet (none is configured or loaded on this platform).
    if (GameDataHandler::Instance) GameDataHandler::Instance->NoInternetLoadGameData();
    LoadGameScene();
}

void MenuAdHandler_Corvel::LoadGameScene() {
    std::string next = PluginManager::Instance ? PluginManager::Instance->NextScene : ServiceSettings::Shared().nextScene;
    if (!world().HasScene(next)) {
        LOGW("Services") << "no scene \"" << next << "\"; loading the main game";
        next = "MainGame";
    }
    world().LoadScene(next);
}
