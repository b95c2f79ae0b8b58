#pragma once
// The models a power-up puts on the runner (shoes, magnet, jetpack, hoverbike, board), made once
// per main scene as hidden templates with their place on the body, and published into the
// registry's item fields for the power-ups to copy onto the bones.
namespace engine {
class GameObject;
class World;
}

void BuildCarriedModels(engine::World& world, engine::GameObject* sceneRoot);
