#pragma once
// How a fatal crash looks and sounds beyond the runner's own fall: the camera shakes (hardest
// for a crash into an obstacle's face, least for a catch) and, for a crash into a face, the
// screen's glass cracks. It sits on the main camera and shakes it after the camera's follow has
// placed it, taking the shake off again before the next follow, so the follow never drifts.
// The shake is a fixed wave, not a random draw: showing a crash never changes a seeded run.
#include "platform/core/Component.h"
#include "platform/core/Mathf.h"
#include "run/BarrierInformation.h"

namespace engine {
class GameObject;
class World;
}

class CrashPresentation : public engine::Component {
public:
    // Seconds after the hit at which the glass cracks (the runner reaching the screen).
    float crackDelay = 0.12f;

    // Starts the presentation of a crash of `kind`.
    void Play(TypeFalling kind);
    // How hard and how long a crash of `kind` shakes the camera (units, seconds).
    static engine::vec2 ShakeFor(TypeFalling kind);
    // True when a crash of `kind` cracks the glass.
    static bool CracksGlass(TypeFalling kind);
    // The cracked-glass overlay filling `parent`, hidden; its picture is drawn in code, the same
    // on every run.
    static engine::GameObject* BuildCrackGlass(engine::World& w, engine::GameObject* parent);

    float ShakeLeft() const { return shakeLeft_; }

    int ExecutionOrder() const override { return 110; }
    void Update() override;
    void LateUpdate() override;

private:
    float amplitude_ = 0, duration_ = 0, shakeLeft_ = 0, shakeTime_ = 0;
    engine::vec3 applied_{0.0f};
};
