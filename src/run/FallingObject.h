#pragma once
// The drop of a falling object (snow and rocks, an ice block, a broken pillar). It is shown by
// its trigger when the runner comes near and falls from `dropHeight` above its resting place to
// the ground in `fallTime` seconds of physics steps, accelerating as if under gravity; then it
// stays as an obstacle in its lane until its segment resets. Every time it is shown it starts
// again from the top, so a pooled segment replays it on every lap. An ice block shows its cracks
// as it lands.
#include "platform/core/Component.h"
#include "platform/core/Mathf.h"

class FallingObject : public engine::Component {
public:
    float dropHeight = 14;   // start above the resting place
    float fallTime = 0.45f;  // seconds to the ground
    float elapsed = 0;

    bool Landed() const { return elapsed >= fallTime; }

    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Place();
    engine::vec3 rest_{0.0f};
    bool haveRest_ = false;
};

// The cracks on a falling ice block: B shows at once and A 0.15 s later when the block hits the
// ground; both are hidden whenever the block is shown again.
class FallingBlockController : public engine::Component {
public:
    engine::GameObject* mCrackA = nullptr;
    engine::GameObject* mCrackB = nullptr;

    void OnEnable() override;
    void ShowBlockCrack();
};
