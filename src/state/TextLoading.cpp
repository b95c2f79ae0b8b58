/*
 * Start settles the base text and schedules Advance, which rebuilds the label from it at each
 * tick.
 */
#include "state/TextLoading.h"

#include "localisation/AllLanguages.h"

void TextLoading::Start() {
    std::string translated = AllLanguages::Text(AllLanguages::topLoading);
    if (!translated.empty()) baseText = translated;
    dotCount = 0;
    text = baseText;
    if (onTextChanged) onTextChanged(text);
    InvokeRepeating("Advance", 0.25f, 1.0f, [this] { Advance(); });
}

void TextLoading::Advance() {
    // Runs 0, 1, 2, 3 and back to 0.
    dotCount = dotCount >= 3 ? 0 : dotCount + 1;
    text = baseText + std::string(static_cast<size_t>(dotCount), '.');
    if (onTextChanged) onTextChanged(text);
}
