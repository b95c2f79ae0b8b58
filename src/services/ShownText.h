#pragma once
// Texts the services show: the current language's text for an English key, or the text
// itself when the table has none for it. Callers may pass a key or a text that was already
// translated (or is shown as it stands, like a configured share message), and the player
// never gets an empty message for it.
#include <string>

#include "localisation/LanguageHandler.h"

inline std::string ShownText(const std::string& keyOrText) {
    if (keyOrText.empty()) return {};
    std::string translated = LanguageHandler::GetCurrentLanguageText(keyOrText);
    return translated.empty() ? keyOrText : translated;
}
