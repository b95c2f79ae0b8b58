#pragma once
// A duration counted in whole fixed (physics) steps: power-up timers, invulnerability after a
// hit, anything that must last the same number of simulation steps however the frames fall.
// Seconds become steps by rounding up, so a duration never ends early; this is the one place
// that rounding lives. The owner calls Tick once per fixed step (from FixedUpdate).
#include <climits>
#include <cmath>

namespace engine {

class FixedCountdown {
public:
    // The fixed step the world starts with, used when a step length is not positive.
    static constexpr float kDefaultStepSeconds = 0.02f;

    // Whole steps that cover `seconds` at `stepSeconds` a step, rounded up: 1 s is 50 steps at
    // 0.02 s, 0.01 s is 1. Zero, negative or not-a-number durations are 0 steps.
    static int StepsFor(float seconds, float stepSeconds) {
        if (!(seconds > 0)) return 0;
        double step = stepSeconds > 0 ? stepSeconds : kDefaultStepSeconds;
        // The step is a float (0.02f is a hair under 0.02), so a whole number of steps must not
        // round up to one more.
        double steps = std::ceil(static_cast<double>(seconds) / step - 1e-4);
        if (steps >= static_cast<double>(INT_MAX)) return INT_MAX;
        return steps < 1 ? 1 : static_cast<int>(steps);
    }

    // Starts (or restarts) with the steps covering `seconds`. A duration of no steps is
    // finished at once.
    void Start(float seconds, float stepSeconds) { StartSteps(StepsFor(seconds, stepSeconds)); }
    // The same in steps; a negative count is taken as 0.
    void StartSteps(int steps) {
        total_ = steps > 0 ? steps : 0;
        remaining_ = total_;
        started_ = true;
    }
    // One fixed step. True on the step that finishes the countdown only, so the owner acts
    // once; false while it runs on, once it has finished and when it is not started.
    bool Tick() {
        if (remaining_ <= 0) return false;
        return --remaining_ == 0;
    }
    // Ends it without finishing: not running, not finished, nothing left.
    void Stop() {
        started_ = false;
        total_ = remaining_ = 0;
    }

    bool IsRunning() const { return remaining_ > 0; }
    // Ran out (or started with no steps), and not stopped or restarted since.
    bool IsFinished() const { return started_ && remaining_ == 0; }
    int RemainingSteps() const { return remaining_; }
    int TotalSteps() const { return total_; }
    // What is left, 1 at the start down to 0 at the end (a power-up's bar); 0 when not running.
    float FractionLeft() const { return total_ > 0 ? static_cast<float>(remaining_) / static_cast<float>(total_) : 0.0f; }

private:
    int total_ = 0;
    int remaining_ = 0;
    bool started_ = false;
};

} // namespace engine
