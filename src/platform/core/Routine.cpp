/*
 * Builds the waits that routines park on. Each reads the current world's clock when it is created
 * and captures that world and a deadline or frame number, so the world must outlive the wait.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight so that its type can be told apart.
        throw;
    } catch (const std::exception& e) {
        LOGE("Routine") << "routine ended by an exception: " << e.what();
    } catch (...) {
        LOGE("Routine") << "routine ended by an unknown exception";
    }
}

WaitPredicate WaitForSeconds(float seconds) {
    World* w = World::Current();
    LD_ASSERT(w, "a routine waits for seconds with no world");
    double until = w->time().time + seconds;
    // The small allowance keeps rounding in the summed clock from costing an extra frame.
    return WaitPredicate{[w, until] { return w->time().time >= until - 1e-9; }};
}

WaitPredicate WaitForSecondsRealtime(float seconds) {
    World* w = World::Current();
    LD_ASSERT(w, "a routine waits for seconds with no world");
    double until = w->time().unscaledTime + seconds;
    return WaitPredicate{[w, until] { return w->time().unscaledTime >= until - 1e-9; }};
}

WaitPredicate NextFrame() {
    World* w = World::Current();
    LD_ASSERT(w, "a routine waits for a frame with no world");
    int64_t frame = w->time().frameCount;
    // Strictly greater: a wait made in frame 7 is over from frame 8.
    return WaitPredicate{[w, frame] { return w->time().frameCount > frame; }};
}

} // namespace engine
