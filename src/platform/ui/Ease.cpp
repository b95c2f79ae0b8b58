/*
 * Computes easing curves as plain functions of a clamped time, with no state. Evaluate picks the
 * formula and hands the bounce to a helper; Name gives the label of a curve.
 */
#include "platform/ui/Ease.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace engine::Easing {
namespace {

constexpr float kBack = 1.70158f;       // the customary overshoot (about 10 %)
// Each half of the in-out curve covers half the height, so its own overshoot has to be about 20 %
// to give 10 % overall.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted to its own low point. At t = 1 the last gives
// 0.015625 + 0.984375 = 1.
float Bounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    // Only the input is clamped; results may leave 0..1.
    t = Mathf::Clamp01(t);
    const float pi = Mathf::PI;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::OutBounce: return Bounce(t);
    case Ease::OutElastic:
        // The formula ends slightly above 1 at t = 1, so the ends are returned exactly.
        if (t == 0 || t == 1) return t;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
    case Ease::Count: break;
    }
    return t;
}

const char* Name(Ease ease) {
    // Indexed by the enum value, so the order must match Ease.
    static const char* names[] = {"Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InSine",
                                  "OutSine", "InOutSine", "InBack", "OutBack", "InOutBack", "OutBounce", "OutElastic"};
    int i = static_cast<int>(ease);
    return i >= 0 && i < static_cast<int>(Ease::Count) ? names[i] : "?";
}

} // namespace engine::Easing
