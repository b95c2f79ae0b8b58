/*
 * Looks a key up with find, so a miss adds no entry to the table.
 */
#include "localisation/Language.h"

namespace Localization {

const std::string& Language::ValueOfKey(const std::string& key) const {
    // Static, so the returned reference outlives the call.
    static const std::string kEmpty;
    auto it = keyValuePair.find(key);
    return it == keyValuePair.end() ? kEmpty : it->second;
}

} // namespace Localization
