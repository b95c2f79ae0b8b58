#pragma once
// A coin attractor: the magnet pulls every revealed coin around it to itself; the sneakers and
// the hoverboard (when no magnet, and for the board no sneakers, already pull) gather only the
// coins of the runner's lane that the runner passes over. The search runs at most every 0.1 s
// of game time; an attracted coin flies by its own MoveToMagnet.
#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

enum class TypeMagnet : int { magnet, sneaker, hoverboard };

class MagnetController : public engine::Component {
public:
    float radiusMagnet = 10;
    float speedMove = 0.1f;   // handed to each coin: units per physics step
    float radiusEnd = 0.1f;   // handed to each coin: counted once this close
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = 0;

    // Starts pulling `coinSet` towards `objectFollow`.
    void SetupCoins(engine::GameObject* coinSet, engine::GameObject* objectFollow);

    void FixedUpdate() override;
    void OnDestroy() override;
};
