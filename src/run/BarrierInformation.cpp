/*
 * Arms and sets off the falling objects that some obstacle parts carry. Enabling such a part hides
 * its moving object; when the runner's collider enters the trigger during play, the object is
 * shown and the clip for its kind is queued with a short delay. The moving object's own active
 * flag is the only record that the trigger has fired, so hiding it again re-arms the part.
 */
#include "run/BarrierInformation.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "state/Modules.h"

namespace {

constexpr float kFallSoundDelay = 0.25f;  // the crash is heard as the object lands, not as it lets go

// Colliders may sit on child objects of the character, so a descendant's transform counts as well
// as the character's own.
bool IsRunner(const engine::Collider* other) {
    if (!other || !Modules::mainCharacter) return false;
    const engine::Transform* t = other->gameObject()->transform();
    return t == Modules::mainCharacter->transform() || t->IsChildOf(Modules::mainCharacter->transform());
}

} // namespace

void BarrierInformation::Awake() {
    if (!parentBarrier) parentBarrier = gameObject();
}

void BarrierInformation::OnEnable() {
    if (isMoving && movingBarrier) movingBarrier->SetActive(false);
}

const std::string& BarrierInformation::SoundOf(TypeMovingBarrier kind) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    switch (kind) {
    case TypeMovingBarrier::SnowFall: return Modules::audioSnowFallWithRocks;
    case TypeMovingBarrier::FallingBlockIce: return Modules::audioIceFallBreak;
    case TypeMovingBarrier::BreakingPillarIce: return Modules::audioPillarBreakFall;
    case TypeMovingBarrier::Normal: break;
    }
    return none;
}

void BarrierInformation::OnTriggerEnter(engine::Collider* other) {
    if (!isMoving || !movingBarrier || movingBarrier->activeSelf()) return;
    if (Modules::statusGame != StatusGame::play || !IsRunner(other)) return;
    movingBarrier->SetActive(true);
    fallSound_ = SoundOf(typeMovingBarrier);
    if (!fallSound_.empty()) Invoke("PlayFallSound", kFallSoundDelay, [this] { PlayFallSound(); });
}

void BarrierInformation::PlayFallSound() { Modules::PlayAudioClipFree(fallSound_, false); }
