/*
 * Looks up the time source on each call, so a replaced world clock takes effect at once.
 */
#include "state/DeviceClock.h"

#include "platform/core/World.h"

engine::DateTime DeviceClock::Now() {
    engine::World* w = engine::World::Current();
    if (w) return w->services().clock->Now();
    return engine::SystemClock().Now();
}
