/*
 * Decides whether segment content may show, from a snapshot of the registry, and starts whatever
 * stands in for content left out. Now copies the state once, so MayAppear depends only on the
 * snapshot and its arguments.
 */
#include "run/ContentPlacement.h"

#include "platform/core/GameObject.h"
#include "run/BarrierController.h"
#include "run/ItemInformation.h"
#include "state/Modules.h"

ContentPlacement ContentPlacement::Now() {
    ContentPlacement p;
    p.statusGame = Modules::statusGame;
    p.guide = Modules::gameGuide == "YES";
    p.useBonus = Modules::useBonus;
    p.flying = Modules::useRocket || Modules::useCable;
    p.rangeTakeOff = Modules::rangeTakeOff;
    return p;
}

bool ContentPlacement::MayAppear(float nearZ, bool madeForFlight) const {
    if (guide) return false;
    switch (statusGame) {
    case StatusGame::play: break;
    case StatusGame::bonusEffect:
        if (useBonus) break;
        [[fallthrough]];
    case StatusGame::menu:
    case StatusGame::start:
    case StatusGame::flyScene:
        // The limit itself is excluded: with a take-off range of 100, content starting at 100
        // stays hidden and content at 101 passes on to the flight check.
        if (nearZ <= rangeTakeOff) return false;
        break;
    default: return false;
    }
    return !flying || madeForFlight;
}

void ContentPlacement::StartReplacement(engine::GameObject* other) {
    if (!other) return;
    other->SetActive(true);
    if (auto* b = other->GetComponent<BarrierController>()) {
        b->CallStart();
    } else if (auto* item = other->GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        // Only direct children are started; each is activated before its CallStart, which may then
        // decide otherwise.
        for (engine::Transform* c : other->transform()->children()) {
            c->gameObject()->SetActive(true);
            if (auto* it = c->gameObject()->GetComponent<ItemInformation>()) it->CallStart();
        }
    }
}
