#pragma once
// Easing curves for tweens: each maps 0 to 0 and 1 to 1; the "Back" and "Elastic" curves
// overshoot in between (a popup that pops slightly past its size and settles).
namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InBack, OutBack, InOutBack,
    OutBounce, OutElastic,
    Count
};

namespace Easing {
// t outside 0..1 is clamped.
float Evaluate(Ease ease, float t);
const char* Name(Ease ease);
} // namespace Easing

} // namespace engine
