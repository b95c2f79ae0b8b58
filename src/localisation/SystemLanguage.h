#pragma once
// The operating system's display language as an English language name ("ENGLISH", "FRENCH"),
// the form the language table's header uses.
#include <optional>
#include <string>

class SystemLanguage {
public:
    // From LANGUAGE, LC_ALL, LC_MESSAGES or LANG ("fr_FR.UTF-8" -> "FRENCH"); "" when unknown.
    // A name set with Override wins (tests, the command line).
    static std::string Name();
    static void Override(std::optional<std::string> name);
    // "fr" or "fr_FR.UTF-8" -> "FRENCH"; "" for a code the game has no name for.
    static std::string NameFromLocale(const std::string& locale);

private:
    inline static std::optional<std::string> override_;
};
