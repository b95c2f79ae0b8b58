/*
 * Takes one pickup through its life: CallStart decides whether it appears, FixedUpdate spins it
 * and hides it once passed, and OnTriggerEnter hands a touched one to the hero. startNow is the
 * gate between them: CallStart sets it last, ResetItem clears it, and without it the pickup
 * neither spins nor reacts. Coins and air pickups have a second gate, checkShowItems, which keeps
 * their children hidden and their trigger off until Reveal. Distances are plain z values with the
 * runner at 0, so a negative z lies behind him.
 */
#include "run/ItemInformation.h"

#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "run/ContentPlacement.h"
#include "run/BarrierController.h"
#include "run/HeroController.h"
#include "run/HighItemsController.h"
#include "run/MoveToMagnet.h"
#include "state/GameData.h"
#include "state/GameDataHandler.h"
#include "state/Modules.h"

namespace {

// Relies on the enum order: whatever is declared between juice and IceCream counts as food.
bool IsFood(TypeItems t) { return t >= TypeItems::juice && t <= TypeItems::IceCream; }

// World z of a pickup. The track's hierarchy only ever moves (never turns or scales) its
// segments and content holders, so the local z values add up; anything else takes the full
// transform.
float WorldZ(const engine::Transform* t) {
    float z = 0;
    for (const engine::Transform* p = t; p; p = p->parent()) {
        // The test is exact and covers the pickup and each parent. One scaled or turned link drops
        // the partial sum and uses the full transform instead. Otherwise a pickup at 12 in a
        // segment at 30 gives 42.
        if (p->localScale() != engine::vec3(1.0f) || p->localRotation() != engine::quat(1, 0, 0, 0)) return t->position().z;
        z += p->localPosition().z;
    }
    return z;
}

// An unrevealed coin cannot be taken or attracted, so its trigger stays out of the physics
// world until the coin shows.
void SetTrigger(engine::GameObject* o, bool on) {
    if (auto* c = o->GetComponent<engine::Collider>()) c->SetEnabled(on);
}

// Accepts the runner's own object and anything below it, so colliders on child objects count too.
bool IsRunner(const engine::Collider* other) {
    if (!other || !Modules::mainCharacter) return false;
    const engine::Transform* t = other->gameObject()->transform();
    return t == Modules::mainCharacter->transform() || t->IsChildOf(Modules::mainCharacter->transform());
}

} // namespace

// Returns a percentage for CallStart's draw. The mystery box depends only on its event: before the
// start time it gives 0, afterwards 100, and with no start time or clock also 100. In a first play
// the listed kinds and food use fixed chances in place of percentShow.
int ItemInformation::ChanceNow() const {
    if (typeItem == TypeItems::mysteryBox) {
        if (Modules::mMysteryBox == MysteryBox::PreEventChestBox) {
            engine::World* w = engine::World::Current();
            if (!Modules::mPlayStartTime || !w || !w->services().clock) return 100;
            return w->services().clock->Now() < *Modules::mPlayStartTime ? 0 : 100;
        }
        return Modules::mPlayStart ? 100 : 0;
    }
    const GameData* data = GameDataHandler::Current();
    if (data && data->FirstPlay) {
        switch (typeItem) {
        case TypeItems::key:
        case TypeItems::magnet:
        case TypeItems::jetpack:
        case TypeItems::hoverboard:
        case TypeItems::hoverbike: return 50;
        default:
            if (IsFood(typeItem)) return 25;
            break;
        }
    }
    return percentShow;
}

void ItemInformation::CallStart() {
    engine::GameObject* self = gameObject();
    // Reads the world z, so the caller must have positioned the pickup already.
    if (!ContentPlacement::Now().MayAppear(WorldZ(transform()), heightItem)) {
        self->SetActive(false);
        return;
    }
    if ((typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
        (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
        self->SetActive(false);
        return;
    }
    int r = engine::Random::Range(0, 100);
    int chance = ChanceNow();
    if (typeItem == TypeItems::mysteryBox) UpdateChestBoxMesh();
    // r runs from 0 to 99, so a chance of 100 always passes and 0 never does. A lost draw starts
    // the replacement objects before this one hides.
    if (r >= chance) {
        ContentPlacement::StartReplacement(objectOther);
        self->SetActive(false);
        return;
    }
    if (typeItem == TypeItems::coin || heightItem) {
        for (engine::Transform* c : transform()->children()) c->gameObject()->SetActive(false);
        checkShowItems = true;
        SetTrigger(self, false);
    }
    if (typeItem == TypeItems::challenge) {
        size_t n = Modules::listTextColect.size();
        // The number of letters collected is also the index of the next one needed: with 2
        // collected, the pickup shows entry 2, the third. Once all are collected it hides.
        if (n >= Modules::listTextRequire.size()) {
            self->SetActive(false);
            return;
        }
        valueText = Modules::listTextRequire[n];
        indexText = static_cast<int>(n);
    }
    startNow = true;
}

void ItemInformation::ResetItem() {
    startNow = false;
    if (meshShow) meshShow->transform()->SetLocalEulerAngles(engine::vec3(0.0f));
}

void ItemInformation::UpdateChestBoxMesh() {
    if (!meshShow) return;
    auto& kids = meshShow->transform()->children();
    // Child 0 is shown outside the pre-event state and child 1 during it, so both must exist.
    if (kids.size() < 2) return;
    kids[0]->gameObject()->SetActive(Modules::mMysteryBox != MysteryBox::PreEventChestBox);
    kids[1]->gameObject()->SetActive(Modules::mMysteryBox == MysteryBox::PreEventChestBox);
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    if (meshShow && meshShow->activeInHierarchy())
        meshShow->transform()->Rotate(engine::vec3(0, speedRotate * world().time().fixedDeltaTime, 0));
    float z = WorldZ(transform());
    // Air power-ups that were missed go away here while a flight lasts, as HighItemsController
    // hides only passed coins.
    if (Modules::statusGame == StatusGame::play && z <= -Modules::rangeHireBack) {
        gameObject()->SetActive(false);
        return;
    }
    if ((typeItem == TypeItems::coin || heightItem) && checkShowItems) {
        bool flying = Modules::useRocket || Modules::useCable;
        // Ground coins stay hidden during a jetpack or hoverbike flight, but a trampoline bounce
        // lets both ground coins and air pickups appear. The z > 0 test below keeps those already
        // passed from popping up.
        bool allowed = heightItem ? (Modules::useJumper || Modules::useRocket || Modules::useCable) : !flying;
        if (allowed && z <= Modules::rangeShowCoin && z > 0) Reveal();
    }
}

// Clearing checkShowItems makes this run once per CallStart. The trigger comes on together with
// the mesh, so a pickup can be touched only once it is visible.
void ItemInformation::Reveal() {
    if (Modules::statusGame == StatusGame::play && Modules::reducedEffect <= 1) HighItemsController::PlayEffectCoin(gameObject());
    for (engine::Transform* c : transform()->children()) c->gameObject()->SetActive(true);
    checkShowItems = false;
    SetTrigger(gameObject(), true);
}

void ItemInformation::OnTriggerEnter(engine::Collider* other) {
    if (Modules::statusGame != StatusGame::play || !startNow || !IsRunner(other)) return;
    HeroController* hero = Modules::mCurrentHeroController;
    switch (typeItem) {
    case TypeItems::nextGate: return;
    case TypeItems::startTunner:
        // A tunnel has no roof for the ceiling check to see: the lock holds until its end.
        Modules::insideTunnel = true;
        Modules::SetAllowHoverbike(false);
        return;
    case TypeItems::endTunner:
        Modules::insideTunnel = false;
        Modules::SetAllowHoverbike(true);
        return;
    case TypeItems::teleport:
        // Clears startNow, so the teleport works once per start, but the object stays visible.
        ResetItem();
        if (hero) hero->RunFunctionItem(typeItem, transform()->position().x, false);
        return;
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
        // Onto the trampoline or the ramp first, so the bounce starts from it.
        if (hero) {
            engine::vec3 p = transform()->position();
            hero->transform()->SetPosition(engine::vec3(p.x, p.y, 0.0f));
        }
        break;
    case TypeItems::coin: {
        // A coin whose model is still hidden has not been revealed, and one on its way to a
        // magnet counts when it arrives: the runner passes both by.
        auto& kids = transform()->children();
        if (kids.empty() || !kids.front()->gameObject()->activeSelf() || GetComponent<MoveToMagnet>()) return;
        break;
    }
    default: break;
    }
    if (typeItem == TypeItems::coin) HighItemsController::PlayEffectEatCoins(transform()->position());
    else HighItemsController::PlayEffectEatItems(transform()->position());
    // Clearing startNow before the hero acts means a second runner collider entering the same
    // trigger finds the pickup already spent.
    ResetItem();
    // The trampoline and the ramp stay in view, since the runner has just been set on them.
    if (typeItem != TypeItems::trampoline && typeItem != TypeItems::roadBonus) gameObject()->SetActive(false);
    if (hero) hero->RunFunctionItem(typeItem, transform()->position().x, false);
}
