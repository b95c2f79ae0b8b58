#pragma once
// The signal lights on the track's fences: the light's renderers cycle red -> green ->
// (yellow, when the scene gives a yellow material) -> red, holding each colour for a random
// time between timeChange.x and timeChange.y seconds of game time.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Material.h"
#include "platform/core/Rendering.h"

class ChangeLightFence : public engine::Component {
public:
    enum class LightColor { Red, Green, Yellow };

    engine::MaterialPtr lightRed;
    engine::MaterialPtr lightGreen;
    engine::MaterialPtr lightYellow;  // optional
    engine::vec2 timeChange{5.0f, 10.0f};

    void Start() override;
    // One step of the cycle, at once (the timed cycle started by Start calls it too).
    void ChangeLight();
    LightColor current() const { return current_; }

private:
    void Show(LightColor c);
    void ScheduleNext();

    LightColor current_ = LightColor::Red;
    bool yellowSinceRed_ = false;
    std::vector<engine::MeshRenderer*> renderers_;  // reused by Show: lights change all run long
};
