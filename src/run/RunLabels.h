#pragma once
// Small helpers for the run's labels and panels, which are scene objects that may be missing
// (headless tests build the track without a HUD): every helper does nothing for a null object.
#include <string>

namespace engine {
class GameObject;
}

namespace RunLabels {
// Shows `text` in the object's label (its own, or the first one below it).
void Set(engine::GameObject* label, const std::string& text);
// The label's current text, "" when there is none.
std::string Get(const engine::GameObject* label);
void Show(engine::GameObject* obj, bool on);
// The text of an English key in the current language; the key itself when the language lacks
// it, so a label is never left blank by a missing translation.
std::string Localised(const std::string& key);
// The score as the HUD shows it: the rounded value, left-padded with "0" to seven digits.
std::string ScoreText(float score);
} // namespace RunLabels
