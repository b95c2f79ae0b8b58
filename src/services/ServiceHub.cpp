#include "services/ServiceHub.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/AnalyticsHandler_Corvel.h"
#include "services/BridgeManager_Corvel.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/DesktopNativeLayer.h"
#include "services/InternetHandler.h"
#include "services/LocalAnalyticsLog.h"
#include "services/LocalNotificationHandler_Corvel.h"
#include "services/MainThread.h"
#include "services/MenuAdHandler_Corvel.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServiceOverlay.h"
#include "services/ServiceSettings.h"
#include "services/ToastPopupScript.h"
#include "services/TrackInstallsHandler.h"
#include "state/GameConstants_Corvel.h"

namespace {

template <typename T> T* Ensure(engine::GameObject* obj) {
    if (T* existing = obj->GetComponent<T>()) return existing;
    return obj->AddComponent<T>();
}

} // namespace

PluginManager* BuildServiceHub(engine::World& world, engine::GameObject* hub) {
    const ServiceSettings& settings = ServiceSettings::LoadShared(world.services().contentDir);
    if (GameConstants_Corvel::DATE_TIME_URL.empty()) GameConstants_Corvel::DATE_TIME_URL = settings.serverTimeUrl;

    if (!hub) hub = world.CreateObject("PluginManager");
    if (!hub->transform()->parent()) hub->DontDestroyOnLoad();
    Ensure<MainThread>(hub);
    Ensure<InternetHandler>(hub);
    Ensure<ServerDataHandler>(hub);
    if (!hub->GetComponent<AnalyticsHandler_Corvel>())
        hub->AddComponent<AnalyticsHandler_Corvel>()->AddProvider(std::make_unique<LocalAnalyticsLog>(world.services().dataDir));
    Ensure<LocalNotificationHandler_Corvel>(hub);
    auto* bridge = Ensure<CorvelLibHandler_Corvel>(hub);
    bridge->nativeFunctionalities = std::make_unique<DesktopNativeLayer>(world);
    Ensure<BridgeManager_Corvel>(hub);
    Ensure<TrackInstallsHandler>(hub);
    auto* plugin = Ensure<PluginManager>(hub);
    plugin->toastPopUp = ServiceOverlay::Of(world)->toast;
    return plugin;
}

void BuildBaseScene(engine::World& world) { world.CreateObject("MenuAdHandler")->AddComponent<MenuAdHandler_Corvel>(); }

void RegisterServiceScenes(engine::World& world) { world.RegisterScene("BaseScene", [](engine::World& w) { BuildBaseScene(w); }); }
