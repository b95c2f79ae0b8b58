/*
 * Logs a failed condition with its place in the source, then aborts; AssertsEnabled answers from
 * the flags this source file was compiled with.
 */
#include "platform/core/Assert.h"

#include <cstdlib>

#include "platform/core/Log.h"

namespace engine {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    LOGE("Assert") << file << ":" << line << ": " << message << " (" << condition << ")";
    std::abort();
}

bool AssertsEnabled() {
#if defined(NDEBUG) && !defined(LANEDASH_ASSERTS)
    return false;
#else
    return true;
#endif
}

} // namespace engine
