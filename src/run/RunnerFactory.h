#pragma once
// Builders for the run's characters and camera. The main scene calls them; each returns a root
// object the caller may parent or move. Tuning comes from content/runner.json (read once per
// process; a missing or broken file is logged and the built-in values are used).
//
//   BuildRunner     -> "Runner": HeroController, Rigidbody, child "myCollider" (CapsuleCollider on
//                      layer "RNK-Hero"), child "pointCheckRay", child "Body" (the jointed model)
//                      with the clip player `aniHero`. Sets Modules::mainCharacter and
//                      Modules::mCurrentHeroController.
//   BuildChaser     -> "Chaser": EnemyController, its clip player and its model (the direct
//                      child "Model", hidden when far).
//   BuildRunCamera  -> "Main Camera": engine::Camera, CameraController and its Animator
//                      (CameraController::animator): state "CameraMenu" holds the menu view,
//                      trigger "TriPlay" swings to the run view and ends in "CameraMenuRun",
//                      raising the clip event "StartMainGame" as it arrives; "TriReset" goes
//                      back to the menu view. CameraController::CallStart re-arms it.
//   BuildMenuCharacter -> a display copy (HeroController with onlyShowMenu >= 1: no physics,
//                      never moves) dressed in costume `costumeIndex`, playing the menu idles.
// BuildRunner also sets the physics world's gravity from the tuning (only the runner is dynamic).
namespace engine {
class World;
class GameObject;
}

engine::GameObject* BuildRunner(engine::World& world);
engine::GameObject* BuildChaser(engine::World& world);
engine::GameObject* BuildRunCamera(engine::World& world);
// showMenu: 1 a display copy with its shadow, 2 or more without it.
engine::GameObject* BuildMenuCharacter(engine::World& world, int costumeIndex, int showMenu = 1);
