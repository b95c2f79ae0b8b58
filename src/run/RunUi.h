#pragma once
// Builders for the run's screens: panels, labels and buttons laid out in reference pixels of
// the 480 x 800 portrait layout. Each returns the new object so a page can keep it.
#include <functional>
#include <string>

#include "platform/core/Mathf.h"

namespace engine {
class GameObject;
class World;
}

namespace RunUi {

// The game's palette: page accents, and the translucent ink behind the HUD's numbers.
inline const engine::vec4 kBlue{0.16f, 0.5f, 0.95f, 1.0f};
inline const engine::vec4 kGreen{0.2f, 0.75f, 0.35f, 1.0f};
inline const engine::vec4 kOrange{1.0f, 0.6f, 0.15f, 1.0f};
inline const engine::vec4 kPurple{0.55f, 0.35f, 0.9f, 1.0f};
inline const engine::vec4 kInk{0.08f, 0.1f, 0.2f, 0.55f};

// A rectangle anchored at `anchor` (fractions of the parent) with its centre `offset` from it.
engine::GameObject* Rect(engine::World& w, const std::string& name, engine::GameObject* parent, engine::vec2 anchor, engine::vec2 offset,
                         engine::vec2 size);
// The same, filling the parent.
engine::GameObject* Fill(engine::World& w, const std::string& name, engine::GameObject* parent);
// A rounded panel of `color`.
engine::GameObject* Panel(engine::World& w, const std::string& name, engine::GameObject* parent, engine::vec2 anchor, engine::vec2 offset,
                          engine::vec2 size, engine::vec4 color, float radius = 18);
// A plain colour filling the parent (a popup's dimmed backdrop, which also blocks the pointer).
engine::GameObject* Backdrop(engine::World& w, engine::GameObject* parent, engine::vec4 color);
engine::GameObject* Label(engine::World& w, const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                          engine::vec2 anchor, engine::vec2 offset, engine::vec2 rectSize, engine::vec4 color = engine::vec4(1.0f));
// A raised button with a caption; `onClick` runs when it is pressed.
engine::GameObject* Button(engine::World& w, const std::string& name, engine::GameObject* parent, const std::string& caption,
                           engine::vec2 anchor, engine::vec2 offset, engine::vec2 size, engine::vec4 color, std::function<void()> onClick);
// An icon from the shared sprite set ("coin", "diamond", "pause" ...).
engine::GameObject* Icon(engine::World& w, const std::string& name, engine::GameObject* parent, const std::string& sprite,
                         engine::vec2 anchor, engine::vec2 offset, engine::vec2 size, engine::vec4 color = engine::vec4(1.0f));
// Makes the label follow the language: it shows the English text `key` in the current language
// now and again whenever the language changes. Returns the label.
engine::GameObject* FollowLanguage(engine::GameObject* label, const std::string& key);
// Presses the object's button as the player would (tests, the headless input and the built-in
// player). False when it has none or it is hidden.
bool Press(engine::GameObject* button);

} // namespace RunUi
