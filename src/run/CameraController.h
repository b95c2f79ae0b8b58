#pragma once
// The main camera's follow of the runner. In the menu the camera's own animator holds the menu
// view and, when a run starts, carries it to the run view (its last state "CameraMenuRun");
// from then on this controller keeps the followed object in view at a fixed offset and angle,
// smoothed by a critically damped spring (angles the short way round, so the camera never turns
// through a whole circle to reach an angle written on the other side of 0/360). Under a roof
// (head start locked) the camera rises only part of the runner's climb so low ceilings stay in
// frame. Other systems retarget it for effects: a gate to look at, a fixed viewpoint held for a
// while, faster or slower follows in flights.
#include "platform/core/Component.h"
#include "platform/core/Mathf.h"

namespace engine {
class Animator;
class GameObject;
}

class CameraController : public engine::Component {
public:
    float timeFollow = 0.25f;
    float originTimeFollow = 0.25f;
    engine::vec3 originDeltaPoint{0.0f};
    engine::vec3 originPoint{0.0f};  // the menu placement and, at the same time, the run offset
    engine::vec3 originAngle{0.0f};
    engine::vec3 deltaPoint{0.0f};
    engine::vec3 deltaAngle{0.0f};
    bool mesStartFollow = false;
    engine::vec3 velocityPoint{0.0f};
    engine::vec3 velocityRotate{0.0f};
    engine::GameObject* objectFollow = nullptr;
    float heightBasic = -1;
    float heightUnder = -20.7f;
    float numConver = 2.5f;
    float heightMaxAllow = 15;
    bool allowFollow = true;
    // The menu-to-run animator (the factory sets it).
    engine::Animator* animator = nullptr;

    // Back to the menu view; the follow starts again once the animator reaches "CameraMenuRun".
    void CallStart();
    void ResetTimeFollow() { timeFollow = originTimeFollow; }
    // Holds the camera at a fixed pose for `timeStay` seconds, then glides back to the follow with
    // `newTimeFollow` as its smoothing time.
    void SetPointAngle(const engine::vec3& newPoint, const engine::vec3& newAngle, float timeStay, float newTimeFollow);
    void StartAllowFollow() { allowFollow = true; }
    void ResetPointAngle();
    void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(const engine::vec3& addMore) { deltaPoint += addMore; }
    void SetObjectFollow(engine::GameObject* newObject) { objectFollow = newObject; }

    // The critically damped spring on three components at once (smoothing time at least 1e-4);
    // it never overshoots: passing the target lands on it with zero velocity.
    static engine::vec3 SmoothDamp(const engine::vec3& current, const engine::vec3& target, engine::vec3& velocity,
                                   float smoothTime, float deltaTime);

    // After the runner and the chaser, so it frames where they are this frame.
    int ExecutionOrder() const override { return 100; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CheckDoneAnimation();

    bool waitRunView_ = false;  // since CallStart (or enabling): the swing's end is still to come
};
