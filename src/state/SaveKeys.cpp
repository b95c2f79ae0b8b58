/*
 * Decides whether a text may be stored under a checked save key and rewrites it as the game would
 * have written it. FormOf looks the key up in a fixed table and gives the form of its value;
 * Canonical takes that form, parses the text and returns the normalised version, or nothing along
 * with a reason built by Describe. Digits does the strict number parsing for most forms, while
 * floats go through the registry's own ParseFloat and FloatText so that both sides agree. Nothing
 * is written to the store here, and no state is kept between calls.
 */
#include "state/SaveKeys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "localisation/AllLanguages.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace SaveKeys {
namespace {

// The key is a view, which works because the table is filled from string literals that last as
// long as the program.
struct Entry {
    std::string_view key;
    ValueForm form;
};

// Each key must be spelled exactly as in the save functions, and its form must match how
// LoadDataSave parses it. SaveVersionCode is left out because it is stored without a twin.
constexpr Entry kChecked[] = {
    {"SaveScore", ValueForm::Count},         {"SaveCoin", ValueForm::Count},          {"SaveKey", ValueForm::Count},
    {"SaveSkis", ValueForm::Count},          {"SaveHeadStart", ValueForm::Count},     {"SaveScoreBooster", ValueForm::Count},
    {"SaveBodyHero", ValueForm::Code},       {"SaveSkisHero", ValueForm::Code},       {"SaveLevelRocket", ValueForm::Count},
    {"SaveLevelPower", ValueForm::Count},    {"SaveLevelMagnet", ValueForm::Count},   {"SaveLevelXPoint", ValueForm::Count},
    {"SaveLevelCable", ValueForm::Count},    {"SaveLevelSkis", ValueForm::Count},     {"SaveHeroUnlock", ValueForm::CodeList},
    {"SaveSkisUnlock", ValueForm::CodeList}, {"SaveCheckLanguage", ValueForm::Count}, {"SaveSetLanguage", ValueForm::Language},
    {"SaveSetVolumeBG", ValueForm::Number},  {"SaveSetVolumeAT", ValueForm::Number},  {"SaveReducedEffect", ValueForm::Count},
    {"SaveSensitivity", ValueForm::Count},   {"SaveCountryEnemy", ValueForm::Count},  {"SaveCurvedWorld", ValueForm::Count},
    {"SaveIndexTypeTerrain", ValueForm::Count}, {"SaveIndexRunTerrain", ValueForm::Count},
    {"SavePointRunTerrain", ValueForm::Point},  {"SavePointHeroTerrain", ValueForm::Point},
    {"SaveCodeRunTerrain", ValueForm::Text}, {"SaveGameGuide", ValueForm::Text},      {"SaveOldDay", ValueForm::Date},
    {"SaveDataMissions", ValueForm::Text},   {"SaveDataChallenge", ValueForm::Text},  {"SaveDataMissionsOld", ValueForm::Text},
    {"SaveDataChallengeOld", ValueForm::Text}, {"SaveBonusWinFirst", ValueForm::Triple},
};

// Follows the same cutting rule as the registry's Split, empty pieces included, but returns views
// into the text, so the parts must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// A plain decimal within int, as the restore's digit reader needs it.
std::optional<int> Digits(std::string_view s) {
    // Ten digits are enough for the largest int. The digit test also refuses a minus sign, which
    // from_chars would accept.
    if (s.empty() || s.size() > 10 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Ten digits can still be too large: "2147483647" passes, while "2147483648" is reported as
    // out of range and refused.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace

// Compares the whole key, case included, so a twin's key with its suffix is not found either.
std::optional<ValueForm> FormOf(std::string_view key) {
    for (const Entry& e : kChecked)
        if (e.key == key) return e.form;
    return std::nullopt;
}

const char* Describe(ValueForm form) {
    switch (form) {
    case ValueForm::Count: return "a whole number of 0 or more";
    case ValueForm::Point: return "a whole number of thousandths (a leading - when negative)";
    case ValueForm::Number: return "a number";
    case ValueForm::Code: return "a three-digit code such as 001";
    case ValueForm::CodeList: return "three-digit codes joined by ;";
    case ValueForm::Language: return "a language short code such as EN";
    case ValueForm::Date: return "day;month;year";
    case ValueForm::Triple: return "three whole numbers joined by ;";
    case ValueForm::Text: return "a text of letters, digits and ;-.,/";
    }
    // Reached only by a value outside the enumeration, since each named form returns above.
    return "a value";
}

std::optional<std::string> Canonical(ValueForm form, std::string_view value, std::string& why) {
    // Filled in before the value is looked at, so it holds text even on success; it means
    // something only when the result is nullopt.
    why = std::string("wants ") + Describe(form);
    // Needs exactly three digits and a number above zero: "001" passes, "000" and "1" do not.
    auto isCode = [](std::string_view c) { return c.size() == 3 && Digits(c) && *Digits(c) > 0; };
    switch (form) {
    case ValueForm::Count:
        // Printing the parsed number drops leading zeros, so "007" comes back as "7".
        if (auto v = Digits(value)) return std::to_string(*v);
        return std::nullopt;
    case ValueForm::Point: {
        bool negative = !value.empty() && value.front() == '-';
        // Digits takes no sign, so a leading minus is removed first and remembered.
        auto v = Digits(negative ? value.substr(1) : value);
        if (!v) return std::nullopt;
        // Zero loses its sign: "-0" becomes "0", while "-0250" becomes "-250".
        return (negative && *v != 0 ? "-" : "") + std::to_string(*v);
    }
    case ValueForm::Number: {
        // NAN can serve as the failure mark because ParseFloat never returns a parsed value that
        // is not finite. A good value is printed again, so "0.50" becomes "0.5".
        float f = Modules::ParseFloat(value, NAN);
        if (std::isnan(f)) return std::nullopt;
        return Modules::FloatText(f);
    }
    case ValueForm::Code:
        if (isCode(value)) return std::string(value);
        return std::nullopt;
    case ValueForm::CodeList: {
        std::vector<std::string_view> codes = Split(value, ';');
        // Split keeps empty pieces, so an empty text or a trailing separator, as in "001;", yields
        // a part that is no code and the whole list is refused.
        if (!std::all_of(codes.begin(), codes.end(), isCode)) return std::nullopt;
        return std::string(value);
    }
    case ValueForm::Language: {
        const auto& codes = AllLanguages::listLangShort;
        // The match is exact, so "en" does not stand for "EN".
        if (std::find(codes.begin(), codes.end(), value) == codes.end()) return std::nullopt;
        return std::string(value);
    }
    case ValueForm::Date: {
        std::vector<std::string_view> parts = Split(value, ';');
        if (parts.size() != 3) return std::nullopt;
        auto d = Digits(parts[0]), m = Digits(parts[1]), y = Digits(parts[2]);
        // The three results are tested before they are dereferenced, so a part that failed to
        // parse ends the evaluation early.
        if (!d || !m || !y || *d < 1 || *d > 31 || *m < 1 || *m > 12) return std::nullopt;
        return std::to_string(*d) + ";" + std::to_string(*m) + ";" + std::to_string(*y);
    }
    case ValueForm::Triple: {
        std::vector<std::string_view> parts = Split(value, ';');
        if (parts.size() != 3) return std::nullopt;
        std::string out;
        for (size_t i = 0; i < 3; ++i) {
            auto v = Digits(parts[i]);
            if (!v) return std::nullopt;
            // Each count is normalised on its own, so "01;0;3" becomes "1;0;3".
            out += (i ? ";" : "") + std::to_string(*v);
        }
        return out;
    }
    case ValueForm::Text:
        // A symbol outside the cipher alphabet would make the value fail its own check.
        if (!std::all_of(value.begin(), value.end(), [](char c) { return SaveLoadData::IndexOf(c) >= 0; })) return std::nullopt;
        // Returned unchanged, as there is no shorter spelling to reduce it to; an empty text
        // passes too.
        return std::string(value);
    }
    return std::nullopt;
}

} // namespace SaveKeys
