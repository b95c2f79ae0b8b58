/*
 * Logs the dropped-write warning once; warned_ is set before logging and stays set.
 */
#include "platform/core/NullKeyValueStore.h"

#include "platform/core/Log.h"

namespace engine {

void NullKeyValueStore::Dropped() {
    if (warned_) return;
    warned_ = true;
    LOGW("Store") << "no settings store: writes are dropped and nothing is kept";
}

} // namespace engine
