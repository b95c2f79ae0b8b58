/*
 * Reads and writes label texts, translates keys and formats the score for the run's screens.
 */
#include "run/RunLabels.h"

#include <cstdio>

#include "localisation/LanguageHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/ui/Text.h"

namespace RunLabels {

void Set(engine::GameObject* label, const std::string& text) {
    if (!label) return;
    // An unchanged text is not set again, so callers may call this every frame.
    if (auto* t = label->GetComponentInChildren<engine::Text>(true))
        if (t->text() != text) t->SetText(text);
}

std::string Get(const engine::GameObject* label) {
    if (!label) return {};
    if (auto* t = label->GetComponentInChildren<engine::Text>(true)) return t->text();
    return {};
}

void Show(engine::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

std::string Localised(const std::string& key) {
    if (key.empty()) return key;
    std::string t = LanguageHandler::GetCurrentLanguageText(key);
    return t.empty() ? key : t;
}

// Halves round to even in the default rounding mode: 12.5 gives "0000012". Negative scores show as
// zero, and a score above 9999999 simply takes more digits.
std::string ScoreText(float score) {
    long long n = static_cast<long long>(std::nearbyint(static_cast<double>(score)));
    if (n < 0) n = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%07lld", n);
    return buf;
}

} // namespace RunLabels
