#pragma once
// The run's two scenes, built in code and shared by the window and the headless runner.
//
//   BuildLoadingScene: the segment pool (kept across scene loads) filling one segment per fixed
//   step while a progress bar shows how far it is, then the main scene.
//   BuildMainGameScene: the camera with the track controller, world bending and the flight fog,
//   the runner and the chaser, the HUD, the menu and the pages around a run, and the main-game
//   controller that ties them together. Started without the loading scene it builds the pool
//   itself at once.
namespace engine {
class World;
}
class CreatePoolTerrains;

void BuildLoadingScene(engine::World& world);
void BuildMainGameScene(engine::World& world);

// The process's segment pool, made (not yet built) when missing; it survives scene loads.
CreatePoolTerrains* EnsurePool(engine::World& world);
// Fills the registry's clip names from content/audio/clips.json (a clip per field, numbered
// clips into the lists); fields already set are kept.
void FillRegistryClips(const char* contentDir);
