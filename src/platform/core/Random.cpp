/*
 * Every draw advances one process-wide generator, so a draw anywhere shifts the results of all
 * later ones until Seed restarts the sequence.
 */
#include "platform/core/Random.h"

namespace engine {
namespace {
std::mt19937 gEngine{12345u};
}

void Random::Seed(uint32_t seed) { gEngine.seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since max - min can exceed an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    uint64_t draw = (static_cast<uint64_t>(gEngine()) << 32) | gEngine();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    // The divisor is the generator's largest output, so t can reach exactly 1.
    float t = static_cast<float>(static_cast<double>(gEngine()) / 4294967295.0);
    return min + (max - min) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::mt19937& Random::Engine() { return gEngine; }

} // namespace engine
