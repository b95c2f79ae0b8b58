#pragma once
// Puts the services together: the "PluginManager" object with the hub, the main-thread queue,
// the connectivity probe, the configuration holder, the reward bridge, the device bridge, the
// comeback notifications, the install counter and the analytics fan-out, plus the overlay
// that draws toasts, the busy indicator and dialogs. The SDK seams (device layer, analytics
// providers, game services, social network, advert networks) come from the app; whatever it
// leaves out gets the null implementation. The start scene calls BuildServiceHub; the hub then
// runs the start-up and loads "BaseScene", which RegisterServiceScenes provides.
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsProvider.h"
#include "platform/sdk/GameServices.h"
#include "platform/sdk/NativeLayer.h"
#include "platform/sdk/SocialNetwork.h"
#include "state/ADS.h"

namespace engine {
class World;
class GameObject;
}
class PluginManager;

// The SDK back ends one game gets. Each unset one is the null implementation.
struct ServiceSeams {
    std::unique_ptr<engine::NativeLayer> nativeLayer;
    // Analytics SDKs by service ("firebase", "facebook", "lumo", "gameanalytics", "flurry",
    // "adjust", "tenjin": each handler's kService); a service left out sends nothing.
    std::map<std::string, std::unique_ptr<engine::AnalyticsProvider>> analytics;
    std::unique_ptr<engine::GameServices> gameServices;
    std::unique_ptr<engine::SocialNetwork> socialNetwork;
    // Each by the ADS value it serves.
    std::vector<std::pair<ADS, std::unique_ptr<engine::AdNetwork>>> adNetworks;
    // The advert SDKs given work without the network (the desktop's scripted stand-ins).
    bool advertsWithoutNetwork = false;
};
// Makes the seams for a world, when its start scene is built.
using ServiceSeamsFactory = std::function<ServiceSeams(engine::World&)>;

// Adds the services to `hub` (made as a root "PluginManager" object when null), keeping it
// across scene loads, and hands them the seams. Components already on it (a MainThread) are
// kept; the seams given replace theirs, and analytics providers join the ones there.
PluginManager* BuildServiceHub(engine::World& world, engine::GameObject* hub = nullptr, ServiceSeams seams = {});
// The menu-advert scene.
void BuildBaseScene(engine::World& world);
// Registers "BaseScene".
void RegisterServiceScenes(engine::World& world);
