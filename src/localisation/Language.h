#pragma once
// One column of the language table: the language's name (its header, upper-cased and trimmed)
// and its text for every key.
#include <string>
#include <string_view>
#include <unordered_map>

namespace Localization {

class Language {
public:
    std::string name;
    std::unordered_map<std::string, std::string> keyValuePair;

    // The text of the key; "" when this language lacks it.
    const std::string& ValueOfKey(const std::string& key) const;
    bool HasKey(const std::string& key) const { return keyValuePair.count(key) != 0; }
    void SetKeyValue(const std::string& key, const std::string& value) { keyValuePair[key] = value; }
    // True when at least one key has text: a column the table ships without translations.
    bool HasAnyText() const {
        for (const auto& [k, v] : keyValuePair)
            if (!v.empty()) return true;
        return false;
    }
};

} // namespace Localization
