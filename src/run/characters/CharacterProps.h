#pragma once
// Simple models of what a character rides or carries, sized for the jointed body and meant to
// hang from its bones: the hoverboard from "Board", the jetpack from "Back", the hoverbike
// from "Motion", the magnet and the balloon string from "Hand.R". The game's own item models
// may replace them; the animation viewer and early scenes use these.
#include <string>

#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "run/characters/CharacterBody.h"

namespace engine {
class GameObject;
class Transform;
class World;
}

namespace characters {

enum class CharacterProp { Board, Jetpack, Hoverbike, Magnet, Balloon };

namespace CharacterProps {
// The bone a prop hangs from.
const char* BoneFor(CharacterProp prop);
// The model, in the bone's units (model metres), with baked colours; `tint` colours the
// board's deck and the balloon.
engine::MeshPtr Build(CharacterProp prop, const BodyMetrics* metrics = nullptr,
                      engine::vec4 tint = engine::vec4(0.2f, 0.8f, 1.0f, 1.0f));
// Creates the prop as a child of its bone below `character` (named `name`, or after the
// prop); nullptr when the character has no such bone.
engine::GameObject* Attach(engine::GameObject& character, CharacterProp prop, const std::string& name = {},
                           engine::vec4 tint = engine::vec4(0.2f, 0.8f, 1.0f, 1.0f));
} // namespace CharacterProps

} // namespace characters
