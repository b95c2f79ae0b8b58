#pragma once
// The fog of the balloon flight, on the main camera. While the runner flies (the flyScene
// state) the fog draws in as the runner climbs, down to fogMinValue at maxHeight and above, and
// the fake city backdrop fades out with it. ResetValue puts the ground-level look back; the run
// flow enables and resets this component for a flight and disables it on landing.
#include "platform/core/Component.h"
#include "platform/core/Material.h"
#include "platform/core/Mathf.h"

class ChangeHeightFog : public engine::Component {
public:
    float maxHeight = 50;
    engine::vec2 fogOrigin{70, 130};   // fog start and end on the ground
    engine::vec2 fogMinValue{0, 30};   // the closest the fog may come
    engine::MaterialPtr matBGFakeCity;  // backdrop; must be a transparent material to fade
    engine::vec4 colorOrigin{1, 1, 1, 1};

    void FixedUpdate() override;
    void ResetValue();

private:
    bool warnedHeight_ = false;
};
