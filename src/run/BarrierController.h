#pragma once
// An obstacle that may be left out at a reset or that moves. At each reset of its segment it
// decides whether it is used (its chance) or replaced by its "instead" object; a moving one
// then drives towards the runner once it is within range, sounds its horn once when the runner
// is in line, and hides itself once it has passed behind.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class BarrierController : public engine::Component {
public:
    float lengthBarrier = 1;
    int percentShow = 100;
    float speedMove = 0;  // per fixed step per unit of game speed, added to z
    engine::GameObject* objectOther = nullptr;
    float farMoreHide = 0;
    engine::GameObject* listLights = nullptr;
    std::string audioHorn;
    int percentPlay = 100;
    float distancePlay = 70;
    bool statusPlay = false;
    bool startNow = false;

    // Appear or be replaced, as the segment's content is reset.
    void CallStart();
    // Stops the obstacle where it is.
    void ResetBarrier() { startNow = false; }

    void FixedUpdate() override;
};
