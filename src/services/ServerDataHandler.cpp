#include "services/ServerDataHandler.h"

#include "platform/core/Log.h"
#include "services/PluginManager.h"

void ServerDataHandler::Awake() { Instance = this; }

void ServerDataHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ServerDataHandler::LoadServerData() {
    if (!isInitilized) LOGI("Config") << "remote configuration not loaded: the game runs without it";
    isInitilized = true;
    if (BaseData && PluginManager::Instance) PluginManager::Instance->lastShown = BaseData->AdsDelay.AdToAdDelay;
    if (PluginManager::Instance) PluginManager::Instance->OnServerDataLoaded();
}
