#pragma once
// The game's look over the toolkit's widgets: the palette, the label style (bold, outlined when
// it floats over the scene), the raised caption buttons, rounded panels and dimmed backdrops
// that the menu, the HUD and every page are made of, laid out in reference pixels of the
// 480 x 800 portrait layout. Rectangles come from the toolkit's factory (engine::Ui); this file
// only adds the game's styling. Each builder makes its object in the parent's world and returns
// it so a page can keep it.
//
// The label helpers at the end work on scene objects that may be missing (headless tests build
// the track without a HUD): each does nothing for a null object.
#include <functional>
#include <string>

#include "platform/core/Mathf.h"

namespace engine {
class GameObject;
}

namespace GameUi {

// Page accents.
inline const engine::vec4 kBlue{0.16f, 0.5f, 0.95f, 1.0f};
inline const engine::vec4 kGreen{0.2f, 0.75f, 0.35f, 1.0f};
inline const engine::vec4 kOrange{1.0f, 0.6f, 0.15f, 1.0f};
inline const engine::vec4 kPurple{0.55f, 0.35f, 0.9f, 1.0f};
// The translucent ink behind the HUD's numbers, readable over any theme's sky.
inline const engine::vec4 kInk{0.08f, 0.1f, 0.2f, 0.55f};
// A page's card, the dark text on it and the dim behind it.
inline const engine::vec4 kCard{0.98f, 0.97f, 0.94f, 1.0f};
inline const engine::vec4 kCardText{0.15f, 0.18f, 0.28f, 1.0f};
inline const engine::vec4 kPageDim{0.03f, 0.05f, 0.12f, 0.72f};
// Gold for titles and highlights.
inline const engine::vec4 kGold{1.0f, 0.9f, 0.3f, 1.0f};

// A rectangle anchored at `anchor` (fractions of the parent) with its centre `offset` from it.
engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::vec2 anchor, engine::vec2 offset,
                         engine::vec2 size);
// The same, filling the parent.
engine::GameObject* Fill(const std::string& name, engine::GameObject* parent);
// A rounded panel of `color`, flat (no shadow: the HUD's panels sit on the moving scene).
engine::GameObject* Panel(const std::string& name, engine::GameObject* parent, engine::vec2 anchor, engine::vec2 offset,
                          engine::vec2 size, engine::vec4 color, float radius = 18);
// A plain colour filling the parent (a popup's dimmed backdrop, which also blocks the pointer).
engine::GameObject* Backdrop(engine::GameObject* parent, engine::vec4 color);
// A bold, centred label that lets the pointer through; light text gets a dark outline.
engine::GameObject* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                          engine::vec2 anchor, engine::vec2 offset, engine::vec2 rectSize, engine::vec4 color = engine::vec4(1.0f));
// A page's second button, as live as the first but quieter: a light face ringed in `accent`,
// with the caption in the accent's ink.
engine::GameObject* SecondaryButton(const std::string& name, engine::GameObject* parent, const std::string& caption,
                                    engine::vec2 anchor, engine::vec2 offset, engine::vec2 size, engine::vec4 accent,
                                    std::function<void()> onClick);
// A raised button with a caption sized to it; `onClick` runs when it is pressed.
engine::GameObject* Button(const std::string& name, engine::GameObject* parent, const std::string& caption,
                           engine::vec2 anchor, engine::vec2 offset, engine::vec2 size, engine::vec4 color, std::function<void()> onClick);
// An icon from the shared sprite set ("coin", "diamond", "pause" ...); an unknown name is logged
// and shows a plain square.
engine::GameObject* Icon(const std::string& name, engine::GameObject* parent, const std::string& sprite,
                         engine::vec2 anchor, engine::vec2 offset, engine::vec2 size, engine::vec4 color = engine::vec4(1.0f));
// Makes the label follow the language: it shows the English text `key` in the current language
// now and again whenever the language changes. Returns the label.
engine::GameObject* FollowLanguage(engine::GameObject* label, const std::string& key);
// Presses the object's button as the player would (tests, the headless input and the built-in
// player). False when it has none or it is hidden.
bool Press(engine::GameObject* button);

// Shows `text` in the object's label (its own, or the first one below it).
void Set(engine::GameObject* label, const std::string& text);
// The label's current text, "" when there is none.
std::string Get(const engine::GameObject* label);
void Show(engine::GameObject* obj, bool on);
// The text of an English key in the current language; the key itself when the language lacks
// it, so a label is never left blank by a missing translation.
std::string Localised(const std::string& key);
// A score as every screen shows it: rounded to the nearest whole point (halves to even), never
// below 0. The HUD, the pause page and the result pages all go through this.
long long ShownScore(float score);
// The score as the HUD shows it: ShownScore left-padded with "0" to seven digits.
std::string ScoreText(float score);
// The player's own best as a screen shows it, or "" while there is none: the stored best starts
// at a first launch's 100, which the player has not scored.
std::string BestText();

} // namespace GameUi
