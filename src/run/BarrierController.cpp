#include "run/BarrierController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

void BarrierController::CallStart() {
    engine::GameObject* self = gameObject();
    if (Modules::gameGuide == "YES") {
        self->SetActive(false);
        return;
    }
    float nearEnd = transform()->position().z - lengthBarrier / 2;
    switch (Modules::statusGame) {
    case StatusGame::play: break;
    case StatusGame::bonusEffect:
        if (Modules::useBonus) break;
        [[fallthrough]];
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene:
        if (nearEnd <= Modules::rangeTakeOff) {
            self->SetActive(false);
            return;
        }
        break;
    default: self->SetActive(false); return;
    }
    if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3) {
        self->SetActive(false);
        return;
    }
    if (engine::Random::Range(0, 100) < percentShow) {
        if (listLights) listLights->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    if (objectOther) {
        objectOther->SetActive(true);
        if (auto* b = objectOther->GetComponent<BarrierController>()) {
            b->CallStart();
        } else if (auto* item = objectOther->GetComponent<ItemInformation>()) {
            item->CallStart();
        } else {
            for (engine::Transform* c : objectOther->transform()->children()) {
                c->gameObject()->SetActive(true);
                if (auto* it = c->gameObject()->GetComponent<ItemInformation>()) it->CallStart();
            }
        }
    }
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
    if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        gameObject()->SetActive(false);
        return;
    }
    if (!statusPlay && p.z <= distancePlay) {
        statusPlay = true;
        engine::GameObject* hero = Modules::mainCharacter;
        if (!hero) return;
        engine::vec3 h = hero->transform()->position();
        if (std::fabs(h.y - p.y) < 7.0f && std::fabs(h.x - p.x) < 5.0f && engine::Random::Range(0, 100) < percentPlay) {
            if (!audioHorn.empty()) Modules::PlayAudioClipFree(audioHorn, false);
            if (listLights) listLights->SetActive(true);
        }
    }
}
