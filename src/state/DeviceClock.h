#pragma once
// The device's local clock as the game's timed rewards see it: the current world's clock
// (tests and `--now` inject one), else the machine's local time.
#include "platform/core/Clock.h"

class DeviceClock {
public:
    static engine::DateTime Now();
};
