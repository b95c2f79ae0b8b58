/*
 * Flies a coin to the magnet and pays it out on arrival. Start detaches the coin and turns its
 * collider off, FixedUpdate moves it, and DestroyMe puts it back under its old parent. `done_`
 * makes that ending happen once. A coin whose magnet is gone, or whose run is over, goes back
 * unpaid.
 */
#include "run/MoveToMagnet.h"

#include <algorithm>
#include <vector>

#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "run/HighItemsController.h"
#include "run/ItemInformation.h"
#include "run/RunStats.h"
#include "state/Modules.h"

namespace {
// Awake adds and OnDestroy removes, so TargetGone reaches live components only.
std::vector<MoveToMagnet*> gFlying;
}

// Call before the target is freed; the next FixedUpdate then ends the flight.
void MoveToMagnet::TargetGone(const engine::GameObject* target) {
    for (MoveToMagnet* m : gFlying)
        if (m->myMagnet == target) m->myMagnet = nullptr;
}

void MoveToMagnet::Awake() { gFlying.push_back(this); }

void MoveToMagnet::OnDestroy() { gFlying.erase(std::remove(gFlying.begin(), gFlying.end(), this), gFlying.end()); }

void MoveToMagnet::Start() {
    if (started_) return;
    started_ = true;
    oldParent = transform()->parent();
    transform()->SetParent(nullptr, true);
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
    if (done_) return;
    if (!myMagnet || myMagnet->IsDestroyed() || Modules::statusGame == StatusGame::over) {
        DestroyMe();
        return;
    }
    engine::vec3 target = myMagnet->transform()->position() + engine::vec3(0, 1.0f, 0);
    engine::vec3 p = transform()->position();
    engine::vec3 d = target - p;
    float dist = glm::length(d);
    if (dist > radiusEnd) {
        // Never further than the target: a step longer than what is left lands on it.
        float step = speedMove < dist ? speedMove : dist;
        // speedMove is a distance per fixed step, not per second: 5 units away at 0.8, the coin is
        // 4.2 away afterwards.
        transform()->SetPosition(p + d / dist * step);
        if (glm::length(target - transform()->position()) > radiusEnd) return;
    }
    HighItemsController::PlayEffectEatCoins(transform()->position());
    RunStats::CountPickup(TypeItems::coin);
    Modules::coinPlayer += 1;
    GameUi::Set(Modules::textCoinPlay, std::to_string(Modules::coinPlayer));
    Modules::AddingMissionsData(Missions::Coins, 0);
    DestroyMe();
}

// Only this component is removed. The coin itself is reset and hidden under its old parent, ready
// for reuse.
void MoveToMagnet::DestroyMe() {
    if (done_) return;
    done_ = true;
    transform()->SetParent(oldParent, true);
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(true);
    if (auto* item = GetComponent<ItemInformation>()) item->ResetItem();
    gameObject()->SetActive(false);
    gameObject()->RemoveComponent(this);
}
