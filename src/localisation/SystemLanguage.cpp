/*
 * Turns a locale code from the environment into an upper-case English language name, unless an
 * override is set.
 */
#include "localisation/SystemLanguage.h"

#include <cstdlib>
#include <map>

void SystemLanguage::Override(std::optional<std::string> name) { override_ = std::move(name); }

std::string SystemLanguage::NameFromLocale(const std::string& locale) {
    static const std::map<std::string, std::string> kNames{
        {"en", "ENGLISH"},  {"ru", "RUSSIAN"},    {"fr", "FRENCH"},     {"de", "GERMAN"},   {"es", "SPANISH"},
        {"pt", "PORTUGUESE"}, {"ar", "ARABIC"},   {"ja", "JAPANESE"},   {"ko", "KOREAN"},   {"zh", "CHINESE"},
        {"vi", "VIETNAMESE"}, {"it", "ITALIAN"},  {"nl", "DUTCH"},      {"pl", "POLISH"},   {"tr", "TURKISH"},
        {"sv", "SWEDISH"},  {"uk", "UKRAINIAN"},  {"th", "THAI"},       {"id", "INDONESIAN"}, {"hi", "HINDI"}};
    std::string code;
    // The code ends at the first separator: "pt-BR" gives "pt", and a list such as "fr:en" counts
    // only its first entry.
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-' || c == ':') break;
        code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    auto it = kNames.find(code);
    return it == kNames.end() ? std::string() : it->second;
}

std::string SystemLanguage::Name() {
    // An override holding an empty string still wins; only nullopt brings the environment back.
    if (override_) return *override_;
    // A value without a known name, such as "C", does not end the search; the next variable is
    // tried.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string name = NameFromLocale(v);
        if (!name.empty()) return name;
    }
    return {};
}
