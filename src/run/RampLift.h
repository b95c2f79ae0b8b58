#pragma once
// Carries the runner up a ramp onto the train roof it leads to. The track streams the ramp
// into the runner far faster than the physics solver can push a body up a slope (the surface
// under the runner rises up to 0.7 units a physics step at top speed), so the runner would sink
// into the slope and hit the train's front. Each physics step, before the simulation, a runner
// standing in the ramp's lane over its slope is put on the slope's surface, its fall stopped.
// A runner above the surface (in a jump) is left alone.
#include "platform/core/Component.h"

class RampLift : public engine::Component {
public:
    float length = 12;     // along z; the ramp's position is its centre
    float height = 5.2f;   // at the far end
    float halfWidth = 2.0f;

    void FixedUpdate() override;
};
