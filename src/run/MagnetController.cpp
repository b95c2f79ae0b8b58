/*
 * Searches for revealed coins around its object during play and hands each match to a
 * MoveToMagnet, which does the flying. A stronger attractor silences the weaker ones through the
 * flags in Modules, and the component already on a coin keeps it from being picked twice. When the
 * object is destroyed, the coins heading for it are told.
 */
#include "run/MagnetController.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "run/ItemInformation.h"
#include "run/MoveToMagnet.h"
#include "state/Modules.h"

void MagnetController::SetupCoins(engine::GameObject* coinSet, engine::GameObject* objectFollow) {
    auto* m = coinSet->AddComponent<MoveToMagnet>();
    m->myMagnet = objectFollow;
    m->speedMove = speedMove;
    m->radiusEnd = radiusEnd;
    m->Start();
}

void MagnetController::FixedUpdate() {
    float now = static_cast<float>(world().time().time);
    // The small tolerance lets 0.09995 s count as a full 0.1 s, so float rounding does not put the
    // search off by one more step.
    if (now - oldTime < 0.1f - 1e-4f) return;
    oldTime = now;
    if (Modules::statusGame != StatusGame::play) return;
    if (typeMagnet == TypeMagnet::sneaker && Modules::useMagnet) return;
    if (typeMagnet == TypeMagnet::hoverboard && (Modules::useMagnet || Modules::usePower)) return;
    static std::vector<engine::Collider*> found;
    engine::vec3 here = transform()->position();
    engine::Physics::OverlapSphere(here, radiusMagnet, found, engine::Physics::AllLayers, engine::QueryTriggerInteraction::Collide);
    engine::GameObject* runner = Modules::mainCharacter;
    for (engine::Collider* c : found) {
        engine::GameObject* o = c->gameObject();
        auto* item = o->GetComponent<ItemInformation>();
        if (!item || item->typeItem != TypeItems::coin || !item->startNow || o->GetComponent<MoveToMagnet>()) continue;
        auto& kids = o->transform()->children();
        if (kids.empty() || !kids.front()->gameObject()->activeSelf()) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            SetupCoins(o, gameObject());
            continue;
        }
        if (!runner) continue;
        engine::vec3 r = runner->transform()->position(), p = o->transform()->position();
        // A runner at (0, 1, 10) takes a coin at (0.4, 0.5, 9), but not one at z 11 that still
        // lies ahead.
        if (std::fabs(r.x - p.x) <= 0.5f && r.y > p.y && r.z > p.z) SetupCoins(o, runner);
    }
}

void MagnetController::OnDestroy() { MoveToMagnet::TargetGone(gameObject()); }
