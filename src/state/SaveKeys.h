#pragma once
// The keys the registry saves with an integrity twin, with the form of each value, so a tool
// can write a value exactly as the game's own save function would and refuse one the restore
// could not read back. ModulesSave.cpp writes these keys; a test keeps the two in step.
#include <optional>
#include <string>
#include <string_view>

namespace SaveKeys {

enum class ValueForm {
    Count,      // a plain non-negative decimal: stocks, levels, settings, track indices
    Point,      // thousandths, with a leading "-" when negative: the two track positions
    Number,     // a float as the game writes it: the two volumes
    Code,       // a character or board code: three digits
    CodeList,   // codes joined by ";"
    Language,   // a short code of the built-in language table
    Date,       // day;month;year
    Triple,     // three counts joined by ";"
    Text,       // a record or flag text made of cipher-alphabet symbols ("" allowed)
};

// The form of a checked key's value; nullopt for keys saved without a twin (or unknown).
std::optional<ValueForm> FormOf(std::string_view key);
// The value in the exact text the game's save would write for that form ("0010" → "10"), or
// nullopt (with the reason in `why`) when the restore could not read it back.
std::optional<std::string> Canonical(ValueForm form, std::string_view value, std::string& why);
// "a count", "a float" ...: for messages.
const char* Describe(ValueForm form);

} // namespace SaveKeys
