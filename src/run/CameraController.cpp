#include "run/CameraController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "run/HeroController.h"
#include "state/Modules.h"

using engine::vec3;

namespace {

// `target` written as the angle within half a turn of `current`, so a spring from `current`
// turns the short way round. Euler angles read back in [0, 360): without this a target of 0
// seen from 359.9 would be reached by a whole turn backwards.
float NearestAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    else if (d < -180.0f) d += 360.0f;
    return current + d;
}

} // namespace

vec3 CameraController::SmoothDamp(const vec3& current, const vec3& target, vec3& velocity, float smoothTime, float deltaTime) {
    float T = std::max(0.0001f, smoothTime);
    float omega = 2.0f / T;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    vec3 c = current - target;
    vec3 t = (velocity + omega * c) * deltaTime;
    velocity = (velocity - omega * t) * e;
    vec3 result = target + (c + t) * e;
    if (glm::dot(target - current, result - target) > 0) {
        result = target;
        velocity = vec3(0.0f);
    }
    return result;
}

void CameraController::Start() {
    allowFollow = true;
    originTimeFollow = timeFollow;
}

void CameraController::OnEnable() {
    CancelInvoke();
    waitRunView_ = true;
}

void CameraController::OnDisable() { CancelInvoke(); }

void CameraController::CallStart() {
    CancelInvoke();
    // The animator was switched off when the last run view was reached; the menu view lives in
    // its first state, so each return to the menu switches it on again (which restarts it).
    if (animator && !animator->enabled()) animator->SetEnabled(true);
    deltaPoint = vec3(0.0f);
    deltaAngle = vec3(0.0f);
    allowFollow = true;
    ResetPointAngle();
    timeFollow = originTimeFollow;
    waitRunView_ = true;
}

void CameraController::ResetPointAngle() {
    transform()->SetPosition(originPoint);
    transform()->SetEulerAngles(originAngle);
}

void CameraController::CheckDoneAnimation() {
    if (!animator || !animator->IsName("CameraMenuRun")) return;
    waitRunView_ = false;
    objectFollow = Modules::mainCharacter;
    animator->SetEnabled(false);
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    velocityPoint = velocityRotate = vec3(0.0f);
    mesStartFollow = true;
}

void CameraController::SetPointAngle(const vec3& newPoint, const vec3& newAngle, float timeStay, float newTimeFollow) {
    timeFollow = newTimeFollow;
    allowFollow = false;
    transform()->SetPosition(newPoint);
    transform()->SetEulerAngles(newAngle);
    Invoke("StartAllowFollow", timeStay, [this] { StartAllowFollow(); });
}

void CameraController::Update() {
    // While the animator holds the menu view or plays the swing, the camera is its alone. The
    // swing's end is looked for every frame, so the follow takes over on the frame after the
    // swing's last pose, from that pose and at rest: no jump and no frame held still.
    if (waitRunView_) CheckDoneAnimation();
    if (animator && animator->enabled()) return;
    if (!mesStartFollow || !objectFollow || !allowFollow) return;
    float dt = world().time().deltaTime;
    engine::Transform* target = objectFollow->transform();
    vec3 targetPos = target->position();
    vec3 offset = deltaPoint;

    HeroController* hero = Modules::mCurrentHeroController;
    bool bonusLaunch = hero && hero->hideMeshBonus;
    if (!Modules::useJumper && !Modules::useRocket && !Modules::useCable && Modules::statusGame != StatusGame::flyScene && !bonusLaunch &&
        !Modules::allowUseHoverbike) {
        // Under a roof the camera climbs only part of the runner's rise so the ceiling stays in view.
        float y = targetPos.y;
        float base = y < heightBasic ? heightUnder : heightBasic;
        if (y < base + heightMaxAllow) offset.y = deltaPoint.y - (y - base) / numConver;
    }

    transform()->SetPosition(SmoothDamp(transform()->position(), targetPos + offset, velocityPoint, timeFollow, dt));
    vec3 angles = transform()->eulerAngles();
    vec3 goal = target->eulerAngles() + deltaAngle;
    for (int i = 0; i < 3; ++i) goal[i] = NearestAngle(angles[i], goal[i]);
    transform()->SetEulerAngles(SmoothDamp(angles, goal, velocityRotate, timeFollow, dt));
}
