/*
 * Schedules its own object's destruction from Start, after seconds_ have passed.
 */
#include "run/TimedDestroy.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void TimedDestroy::Start() {
    Invoke("Destroy", seconds_, [this] { world().Destroy(gameObject()); });
}
