/*
 * Counts down one timed power-up and ends it when the time is up. ResetTime starts the count,
 * FixedUpdate ticks it, and at zero SetClosePanel plays the closing animation and schedules
 * DestroyPanel, which ends the power-up through EndPowerUp and renumbers the remaining panels. Two
 * flags order this: closing_ covers the animation and can be undone by ResetTime, gone_ is final.
 * A run that is over skips the animation and goes straight to DestroyPanel.
 */
#include "run/PanelShowUseItem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace {
std::vector<PanelShowUseItem*> gLive;

// Both triggers are cleared first, so an earlier request still pending cannot compete with the new
// one.
void Trigger(engine::GameObject* o, const char* name) {
    if (auto* a = o->GetComponent<engine::Animator>()) {
        a->ResetTrigger("TriOpen");
        a->ResetTrigger("TriClose");
        a->SetTrigger(name);
    }
}
} // namespace

const std::vector<PanelShowUseItem*>& PanelShowUseItem::Live() { return gLive; }

PanelShowUseItem* PanelShowUseItem::Find(TypeItems kind) {
    for (PanelShowUseItem* p : gLive)
        if (p->codeItemNow == kind && p->IsCounting()) return p;
    return nullptr;
}

void PanelShowUseItem::Awake() { gLive.push_back(this); }

// Live() hands out this same vector by reference, so a caller looping over it must not add or
// remove panels on the way.
void PanelShowUseItem::OnDestroy() { gLive.erase(std::remove(gLive.begin(), gLive.end(), this), gLive.end()); }

void PanelShowUseItem::ResetTime(engine::vec2 newTime) {
    timeUseItem = newTime;
    float d = static_cast<float>(engine::Mathf::RoundToInt(engine::Random::Range(newTime.x, newTime.y)));
    countdown_.StartSteps(Modules::SecondsToTimePerFrame(d));
    // Without the cancel, the pending DestroyPanel would still remove the panel although its count
    // has just been restarted.
    if (closing_) {
        closing_ = false;
        CancelInvoke("DestroyPanel");
    }
    handleContent = true;
    DrawFill();
}

float PanelShowUseItem::FillAmount() const { return countdown_.TotalSteps() > 0 ? countdown_.FractionLeft() : 0.0f; }

void PanelShowUseItem::DrawFill() {
    if (!imgProgressBar) return;
    if (auto* img = imgProgressBar->GetComponent<engine::Image>()) img->fillAmount = FillAmount();
}

void PanelShowUseItem::FixedUpdate() {
    if (gone_) return;
    if (Modules::statusGame == StatusGame::over) {
        // The run is over: nothing this panel counted may carry into the next run.
        handleContent = true;
        EndPowerUp(false);
        // The power-up was ended just above without animation; clearing the flag stops
        // DestroyPanel from ending it a second time with animation.
        handleContent = false;
        DestroyPanel();
        return;
    }
    if (closing_ || !countdown_.IsRunning()) return;
    bool flightKind = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
    bool flying = Modules::useRocket || Modules::useJumper || Modules::useCable;
    if (!flightKind && (Modules::statusGame != StatusGame::play || flying)) return;
    bool finished = countdown_.Tick();
    DrawFill();
    if (finished) SetClosePanel();
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    if (gone_ || closing_) {
        // On a panel already on its way out the flag can only go from true to false, so a late
        // call can keep the power-up alive but cannot bring back an ending that was called off.
        handleContent = handleContentInput && handleContent;
        return;
    }
    handleContent = handleContentInput;
    countdown_.StartSteps(1);
}

void PanelShowUseItem::SetClosePanel() {
    if (closing_ || gone_) return;
    closing_ = true;
    Trigger(gameObject(), "TriClose");
    Invoke("DestroyPanel", 0.3f, [this] { DestroyPanel(); });
}

void PanelShowUseItem::EndPowerUp(bool setAni) {
    if (!handleContent) return;
    HeroController* hero = Modules::mCurrentHeroController;
    switch (codeItemNow) {
    case TypeItems::sneaker:
        if (hero) hero->RemovePowerItem();
        else Modules::usePower = false;
        break;
    case TypeItems::magnet:
        if (hero) hero->RemoveMagnetItem(setAni);
        else Modules::useMagnet = false;
        break;
    case TypeItems::xpoint:
        if (hero) hero->RemoveXPointItem();
        else Modules::useXPoint = false;
        break;
    case TypeItems::hoverboard:
        if (hero) hero->RemoveSkisItem(setAni);
        else Modules::useSkis = false;
        break;
    case TypeItems::jetpack:
    case TypeItems::hoverbike:
        // A flight ends at the top of its climb once its panel is gone; after the run it ends here.
        if (Modules::statusGame == StatusGame::over) {
            if (hero && codeItemNow == TypeItems::jetpack) hero->RemoveRocketItem(false);
            else if (hero) hero->RemoveCableItem(false);
            else Modules::useRocket = Modules::useCable = false;
        }
        break;
    default: break;
    }
}

void PanelShowUseItem::DestroyPanel() {
    if (gone_) return;
    // Set before anything else, so a repeated call returns at once.
    gone_ = true;
    CancelInvoke();
    EndPowerUp(true);
    // Slots two apart form one sequence, so only panels above this one with the same parity move
    // down. With slots 1, 3, 4 and 5, removing 1 turns 3 into 1 and 5 into 3, while 4 stays.
    for (PanelShowUseItem* p : gLive)
        if (p != this && !p->gone_ && p->numberSlot > numberSlot && (p->numberSlot - numberSlot) % 2 == 0) p->numberSlot -= 2;
    world().Destroy(gameObject());
}
