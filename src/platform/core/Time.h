#pragma once
// The world's clocks. Scaled time follows the global time scale (0 pauses: no fixed steps,
// frame time 0); unscaled time always follows the wall or the injected frame length.
#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled; equals fixedDeltaTime inside a fixed step
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    // A long frame (a hitch, a debugger stop) is cut to this before it reaches the game, so at
    // most this / fixedDeltaTime fixed steps run in one frame.
    float maximumDeltaTime = 0.1f;
    double time = 0;              // scaled seconds since start (the fixed clock inside a step)
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
