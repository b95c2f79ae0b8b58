#pragma once
// Puts the services together: the "PluginManager" object with the hub, the main-thread queue,
// the connectivity probe, the configuration holder, the reward bridge, the device bridge with
// the desktop device layer, the comeback notifications, the install counter and the
// analytics fan-out (with the local event log), plus the overlay that draws toasts, the busy
// indicator and dialogs. The start scene calls BuildServiceHub; the hub then runs the
// start-up and loads "BaseScene", which RegisterServiceScenes provides.
namespace engine {
class World;
class GameObject;
}
class PluginManager;

// Adds the services to `hub` (made as a root "PluginManager" object when null), keeping it
// across scene loads. Components already on it (a MainThread) are kept.
PluginManager* BuildServiceHub(engine::World& world, engine::GameObject* hub = nullptr);
// The menu-advert scene.
void BuildBaseScene(engine::World& world);
// Registers "BaseScene".
void RegisterServiceScenes(engine::World& world);
