/*
 * Decides at each reset whether an obstacle appears, then moves and retires it in fixed steps.
 * CallStart arms it through startNow, without which FixedUpdate does nothing; statusPlay, cleared
 * at the same time, gives the horn and lights one try per appearance.
 */
#include "run/BarrierController.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "run/BarrierInformation.h"
#include "run/ContentPlacement.h"
#include "state/Modules.h"

void BarrierController::CallStart() {
    engine::GameObject* self = gameObject();
    float nearEnd = transform()->position().z - lengthBarrier / 2;
    // A short obstacle sits far below a flight: only trains are worth seeing from up there.
    if (!ContentPlacement::Now().MayAppear(nearEnd, lengthBarrier > 3)) {
        // Refused here, the obstacle goes without starting its replacement, unlike one that loses
        // the chance draw below.
        self->SetActive(false);
        return;
    }
    if (engine::Random::Range(0, 100) < percentShow) {
        if (listLights) listLights->SetActive(false);
        // A falling object waits at the top again: its body shows only when the runner passes
        // its trigger.
        static std::vector<BarrierInformation*> parts;
        parts.clear();
        self->GetComponentsInChildren(parts, true);
        for (BarrierInformation* part : parts)
            if (part->isMoving && part->movingBarrier) part->movingBarrier->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    ContentPlacement::StartReplacement(objectOther);
    self->SetActive(false);
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    engine::vec3 p = transform()->position();
    float nearEnd = p.z - lengthBarrier / 2;
    if (nearEnd <= Modules::rangeRunObj && speedMove != 0) {
        p.z += speedMove * Modules::speedGame;
        transform()->SetPosition(p);
    }
    // True once the far end is behind zero by both margins: with length 10 and margins adding up
    // to 5, at a near end of -15.
    if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        gameObject()->SetActive(false);
        return;
    }
    if (!statusPlay && p.z <= distancePlay) {
        // Latched before the checks, so a runner out of line or a failed draw uses up the try.
        statusPlay = true;
        engine::GameObject* hero = Modules::mainCharacter;
        if (!hero) return;
        engine::vec3 h = hero->transform()->position();
        // The sideways limit is strict: an obstacle at x 5 stays silent for a runner at x 0.
        if (std::fabs(h.y - p.y) < 7.0f && std::fabs(h.x - p.x) < 5.0f && engine::Random::Range(0, 100) < percentPlay) {
            if (!audioHorn.empty()) Modules::PlayAudioClipFree(audioHorn, false);
            if (listLights) listLights->SetActive(true);
        }
    }
}
