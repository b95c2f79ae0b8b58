#pragma once
// What an obstacle part is when the runner touches it: the runner's contact handling reads these
// fields to tell ground from a side bump from a fatal crash. Every collidable part of an
// obstacle carries one; `parentBarrier` names the whole obstacle the part belongs to (the part's
// own object when left empty), which is what a clearing around the runner hides.
//
// A part with `isMoving` and a `movingBarrier` is the trigger of a falling object: when the
// runner enters it during play the hidden object is shown (its FallingObject drops it into the
// lane) and the sound of its kind plays a quarter of a second later.
#include <string>

#include "platform/core/Component.h"
#include "run/ObstacleKind.h"

namespace engine {
class GameObject;
class Collider;
}

enum class TypeBarrier { normal = 0, alwaysFall = 1, neverFall = 2, slowSpeed = 3 };

// How the runner falls when this obstacle is fatal; selects the crash animation.
enum class TypeFalling { front = 0, back = 1, backScene = 2, policeCatch = 3 };

// What a triggered falling object is; selects its sound.
enum class TypeMovingBarrier { Normal = 0, SnowFall = 1, FallingBlockIce = 2, BreakingPillarIce = 3 };

class BarrierInformation : public engine::Component {
public:
    bool supportSkis = false;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    bool neverDestroy = false;
    bool isWater = false;
    bool isMoving = false;
    engine::GameObject* movingBarrier = nullptr;
    TypeMovingBarrier typeMovingBarrier = TypeMovingBarrier::Normal;
    engine::GameObject* parentBarrier = nullptr;
    // What this part belongs to, as the segment design named it: contact handling may read it
    // to treat, say, a train coming head-on apart from a fence. Parts made outside a segment
    // (tests, tool scenes) keep the default.
    ObstacleKind obstacleKind = ObstacleKind::Block;

    void Awake() override;
    // A triggered falling object waits hidden until the runner passes its trigger.
    void OnEnable() override;
    // The runner entering a falling object's trigger during play sets it off, once per reset.
    void OnTriggerEnter(engine::Collider* other) override;

    // The registry clip a falling object of `kind` plays; empty for `Normal`.
    static const std::string& SoundOf(TypeMovingBarrier kind);

private:
    void PlayFallSound();
    std::string fallSound_;
};
