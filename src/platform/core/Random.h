#pragma once
// The game's one random source. Integer draws cover min..max-1, float draws min..max
// inclusive; seedable so a seed and an input script replay the same run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint32_t seed);
    // Uniform over [min, max - 1]; returns min when max <= min.
    static int Range(int min, int max);
    // Uniform over [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform over [0, 1].
    static float Value();
    static std::mt19937& Engine();
};

} // namespace engine
