/*
 * Assembles the hub object in one pass: it loads the settings, copies service addresses into the
 * globals that other services read, adds each component the object lacks, and moves the app's SDK
 * objects into them. Ensure and AttachAnalytics look for a component before adding it, so an
 * object that is already partly filled gets no second copy. The settings have to be loaded first,
 * because components such as ServerDataHandler read them as they wake, and PluginManager is added
 * after the others.
 */
#include "services/ServiceHub.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "services/AdjustAnalytics_Corvel.h"
#include "services/AnalyticsHandler_Corvel.h"
#include "services/FacebookHandler_Corvel.h"
#include "services/FirebaseAnalyticsHandler_Corvel.h"
#include "services/FlurryAnalyticsHandler_Corvel.h"
#include "services/GameAnalytics_Handler_Corvel.h"
#include "services/LumoAnalyticsHandler_Corvel.h"
#include "services/TenjinAnalyticsHadler_Corvel.h"
#include "services/BridgeManager_Corvel.h"
#include "services/CorvelLibHandler_Corvel.h"
#include "services/GameServerClient.h"
#include "services/InternetHandler.h"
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
#include "state/Modules.h"

namespace {

// Returns the component whether it was found or just added, so callers need not know which
// happened.
template <typename T> T* Ensure(engine::GameObject* obj) {
    if (T* existing = obj->GetComponent<T>()) return existing;
    return obj->AddComponent<T>();
}

// The service's handler, given the app's SDK for it; one already there keeps its SDK unless
// the app gives a new one.
template <typename T> void AttachAnalytics(engine::GameObject* obj, ServiceSeams& seams) {
    T* existing = obj->GetComponent<T>();
    T* handler = existing ? existing : obj->AddComponent<T>();
    // An entry in the map counts even if its pointer is null, and is then handed over as null. A
    // handler new to the object is given an explicit null when the map has no entry for it.
    auto it = seams.analytics.find(T::kService);
    if (it != seams.analytics.end())
        handler->Attach(std::move(it->second));
    else if (!existing)
        handler->Attach(nullptr);
}

} // namespace

PluginManager* BuildServiceHub(engine::World& world, engine::GameObject* hub, ServiceSeams seams) {
    // Replaces the shared settings with those of this world's content folder, even if another part
    // of the program had loaded them before.
    const ServiceSettings& settings = ServiceSettings::LoadShared(world.services().contentDir);
    // Filled only when still empty, whereas the four links below are overwritten whenever the
    // settings hold a value.
    if (GameConstants_Corvel::DATE_TIME_URL.empty()) GameConstants_Corvel::DATE_TIME_URL = settings.serverTimeUrl;
    // The word, item-mission and rival services read their addresses from the registry.
    if (!settings.wordUrl.empty()) Modules::linkGetChallenge = settings.wordUrl;
    if (!settings.itemMissionUrl.empty()) Modules::linkGetMissions = settings.itemMissionUrl;
    if (!settings.scorePostUrl.empty()) Modules::linkPost = settings.scorePostUrl;
    if (!settings.scoreListUrl.empty()) Modules::linkGetCountry = settings.scoreListUrl;

    if (!hub) hub = world.CreateObject("PluginManager");
    // Only a hub without a parent is marked to outlive scene loads; one placed under another
    // object is left as it is.
    if (!hub->transform()->parent()) hub->DontDestroyOnLoad();
    Ensure<MainThread>(hub);
    Ensure<InternetHandler>(hub);
    Ensure<ServerDataHandler>(hub);
    Ensure<AnalyticsHandler_Corvel>(hub);
    AttachAnalytics<FirebaseAnalyticsHandler_Corvel>(hub, seams);
    AttachAnalytics<FacebookHandler_Corvel>(hub, seams);
    AttachAnalytics<LumoAnalyticsHandler_Corvel>(hub, seams);
    AttachAnalytics<GameAnalytics_Handler_Corvel>(hub, seams);
    AttachAnalytics<FlurryAnalyticsHandler_Corvel>(hub, seams);
    AttachAnalytics<AdjustAnalytics_Corvel>(hub, seams);
    AttachAnalytics<TenjinAnalyticsHadler_Corvel>(hub, seams);
    Ensure<LocalNotificationHandler_Corvel>(hub);
    auto* bridge = Ensure<CorvelLibHandler_Corvel>(hub);
    // The bridge starts with the null layer; the app's, when it gave one, takes its place.
    if (seams.nativeLayer) bridge->nativeFunctionalities = std::move(seams.nativeLayer);
    Ensure<BridgeManager_Corvel>(hub);
    Ensure<TrackInstallsHandler>(hub);
    Ensure<GameServerClient>(hub);
    // The hub made the null seams as it woke; the app's replace them.
    auto* plugin = Ensure<PluginManager>(hub);
    if (seams.gameServices) plugin->gameServices = std::move(seams.gameServices);
    if (seams.socialNetwork) plugin->socialNetwork = std::move(seams.socialNetwork);
    // Taken by reference because the networks are owned by unique pointers and can only be moved
    // out.
    for (auto& [id, network] : seams.adNetworks) plugin->AddAdNetwork(id, std::move(network));
    // The flag is only ever raised here; leaving it false in the seams does not clear one already
    // set on the hub.
    if (seams.advertsWithoutNetwork) plugin->advertsWithoutNetwork = true;
    // This call also builds the overlay if the world has none yet.
    plugin->toastPopUp = ServiceOverlay::Of(world)->toast;
    return plugin;
}

void BuildBaseScene(engine::World& world) { world.CreateObject("MenuAdHandler")->AddComponent<MenuAdHandler_Corvel>(); }

// Only stores the builder; the object is created when the scene is loaded, in the world handed to
// the builder then.
void RegisterServiceScenes(engine::World& world) { world.RegisterScene("BaseScene", [](engine::World& w) { BuildBaseScene(w); }); }
