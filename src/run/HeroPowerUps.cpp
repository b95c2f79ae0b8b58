// HeroController: what a pickup or a run button gives (RunFunctionItem), each power-up's start,
// renewal and end, how they displace each other, the hoverboard from stock, the flight speed
// effect and the lane snap of a flight's start.
#include <algorithm>
#include <cmath>

#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "run/CameraController.h"
#include "run/HeroController.h"
#include "run/MagnetController.h"
#include "run/PanelShowUseItem.h"
#include "run/RunStats.h"
#include "state/GameData.h"
#include "state/GameDataHandler.h"
#include "state/Modules.h"

using engine::vec3;

namespace {

// Food is a range test, so the enum values from juice to IceCream must stay together.
// RunFunctionItem also uses the distance from juice as an array index.
bool IsFood(TypeItems t) { return t >= TypeItems::juice && t <= TypeItems::IceCream; }

// A null target is skipped, because SetModelUseItem can come back without a model when the body
// has no place for it. The sneaker and hoverboard then start without their pull, while the magnet
// case supplies an object of its own.
void AddAttractor(engine::GameObject* on, TypeMagnet kind, float radius) {
    if (!on) return;
    auto* m = on->AddComponent<MagnetController>();
    m->typeMagnet = kind;
    m->radiusMagnet = radius;
}

} // namespace

// Asks the live panels, not useRocket or useCable, so a flight whose panel has closed no longer
// counts even if its flag is still set.
bool HeroController::FlightPanelCounting() {
    return PanelShowUseItem::Find(TypeItems::jetpack) || PanelShowUseItem::Find(TypeItems::hoverbike);
}

// Timed power-ups test their flag before setting it: the first pickup attaches the model, while a
// second one during the effect only calls SetPanelShowItem again and repeats the steps outside
// that test. `useBuy` matters in two places, the pickup count and the score booster.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    // A press of a run button is not a pickup, so it stays out of this count; the power-up count
    // is made separately in the cases that start something.
    if (!useBuy) RunStats::CountPickup(codeItem);
    engine::GameObject* self = gameObject();
    switch (codeItem) {
    case TypeItems::coin:
        Modules::coinPlayer += 1;
        GameUi::Set(Modules::textCoinPlay, std::to_string(Modules::coinPlayer));
        Modules::AddingMissionsData(Missions::Coins, 0);
        break;
    case TypeItems::key:
        Modules::totalKey += 1;
        Modules::AddingMissionsData(Missions::Keys, 0);
        break;
    case TypeItems::hoverboard:
        // The pickup only fills the stock; the ride itself starts in UseSkis. The mission advances
        // even when the stock is already at its maximum.
        Modules::AddCapped(Modules::totalSkis, 1, Modules::maxHoverboard);
        Modules::AddingMissionsData(Missions::HoverBoards, 0);
        break;
    case TypeItems::headStart: Modules::AddCapped(Modules::totalHeadStart, 1, Modules::maxHeadstart); break;
    case TypeItems::mysteryBox:
        Modules::totalMysteryBox += 1;
        Modules::mPlayStart = false;
        Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
        break;
    case TypeItems::scoreBooster:
        // A booster found on the track goes into stock, while the run button spends its effect at
        // once by raising the multiplier. Both ways advance the XP mission.
        if (!useBuy) {
            Modules::AddCapped(Modules::totalScoreBooster, 1, Modules::maxScorebooster);
            Modules::AddingMissionsData(Missions::XP, 0);
            break;
        }
        Modules::xPointPlayer += 1;
        Modules::ShowPanelEffectAddPoint(1, vec3(0.0f), Modules::containEffectAddPoint, 0.3f);
        // The label follows 0.3 s after the multiplier itself, the same time given to the panel
        // effect. UpdateXPoint reads the value when it fires, so a change made in between is shown
        // too.
        Invoke("UpdateXPoint", 0.3f, [this] { UpdateXPoint(); });
        Modules::AddingMissionsData(Missions::XP, 0);
        RunStats::CountPowerUp(codeItem);
        break;
    case TypeItems::sneaker:
        // Tested before usePower is set, so a renewal does not attach a second pair. Only the left
        // shoe gets an attractor, which leaves the runner with one pull of radius 3 instead of two
        // overlapping ones.
        if (!Modules::usePower) {
            AddAttractor(Modules::SetModelUseItem(self, codeBody, Modules::itemShoeLeft, "ShoeLeft", true), TypeMagnet::sneaker, 3.0f);
            Modules::SetModelUseItem(self, codeBody, Modules::itemShoeRight, "ShoeRight", true);
        }
        Modules::usePower = true;
        Modules::SetPanelShowItem(TypeItems::sneaker);
        Modules::AddingMissionsData(Missions::Sneakers, 0);
        RunStats::CountPowerUp(codeItem);
        break;
    case TypeItems::magnet:
        if (!Modules::useMagnet) {
            engine::GameObject* m = Modules::SetModelUseItem(self, codeBody, Modules::itemMagnet, "Magnet", true);
            // The pull comes with the magnet even on a body its model has no place on.
            if (!m) m = world().CreateObject("Magnet", transform());
            AddAttractor(m, TypeMagnet::magnet, 10.0f);
        }
        Modules::useMagnet = true;
        Modules::SetPanelShowItem(TypeItems::magnet);
        // On a renewal in a magnet run state this finds no case to switch, so the clip keeps
        // playing and only a roll is ended.
        SetAniAddMagnet();
        Modules::PlayAudioClipFree(Modules::audioMagnet, false);
        Modules::AddingMissionsData(Missions::Magnets, 0);
        RunStats::CountPowerUp(codeItem);
        break;
    case TypeItems::jetpack:
    case TypeItems::hoverbike: {
        bool jet = codeItem == TypeItems::jetpack;
        // A reference, so the later assignment sets useRocket or useCable itself. It must stay
        // false until the model has been attached, and be true before JumpHero, which takes the
        // height and speed of the rise from the active power-up.
        bool& flag = jet ? Modules::useRocket : Modules::useCable;
        if (!flag) Modules::SetModelUseItem(self, codeBody, jet ? Modules::itemRocket : Modules::itemCable, jet ? "Rocket" : "Cable", true);
        SetLaneFollowItem(pointXItems);
        Modules::distanceEnemy = 2;
        flag = true;
        Modules::SetPanelShowItem(codeItem);
        CreateEffectItemFly(1.0f);
        if (jet) SetAniAddRocket();
        else SetAniAddCable();
        JumpHero();
        Modules::AddingMissionsData(jet ? Missions::Jetpacks : Missions::HoverBike, 0);
        RunStats::CountPowerUp(codeItem);
        break;
    }
    case TypeItems::trampoline:
        SetLaneFollowItem(pointXItems);
        Modules::distanceEnemy = 2;
        // The bounce opens no progress panel and carries no model. The flag must be set before
        // JumpHero so that the rise is the trampoline's.
        Modules::useJumper = true;
        CreateEffectItemFly(0.75f);
        SetAniAddJumper();
        JumpHero();
        RunStats::CountPowerUp(codeItem);
        break;
    case TypeItems::xpoint:
        // Doubles once and remembers the amount added. With a multiplier of 5, numberXpoint
        // becomes 5 and the multiplier 10; a booster used meanwhile makes it 11, and the end takes
        // 5 away, leaving 6. A renewal skips this, so the multiplier never doubles twice.
        if (!Modules::useXPoint) {
            Modules::numberXpoint = Modules::xPointPlayer;
            Modules::xPointPlayer += Modules::numberXpoint;
            Modules::ShowPanelEffectAddPoint(Modules::numberXpoint, vec3(0.0f), Modules::containEffectAddPoint, 0.3f);
            Invoke("UpdateXPoint", 0.3f, [this] { UpdateXPoint(); });
        }
        Modules::useXPoint = true;
        Modules::SetPanelShowItem(TypeItems::xpoint);
        RunStats::CountPowerUp(codeItem);
        break;
    case TypeItems::teleport:
    case TypeItems::roadBonus:
    case TypeItems::boxBonus:
        // Without the hook nothing starts and no power-up is counted, though the pickup has
        // already been counted above.
        if (startSequence) {
            startSequence(codeItem, pointXItems);
            RunStats::CountPowerUp(codeItem);
        }
        break;
    default:
        if (IsFood(codeItem)) {
            static constexpr Missions kMission[] = {Missions::Juice, Missions::Corn, Missions::Donut, Missions::Burger,
                                                    Missions::Pizza, Missions::Apple, Missions::IceCream};
            static constexpr Challenges kChallenge[] = {Challenges::Juice, Challenges::Corn, Challenges::Donut, Challenges::Burger,
                                                        Challenges::Pizza, Challenges::Apple, Challenges::Icecream};
            // The offset from juice picks the entry in all three arrays, so their order must match
            // the enum and each other. Offset 3, for example, advances the Burger mission and
            // challenge and adds to CupCakeCollected.
            int i = static_cast<int>(codeItem) - static_cast<int>(TypeItems::juice);
            // Without loaded game data only the saved total is skipped; the mission and the
            // challenge still advance.
            if (GameData* data = GameDataHandler::Current()) {
                int* counters[] = {&data->JuiceCollected, &data->CookieCollected, &data->DonutCollected, &data->CupCakeCollected,
                                   &data->PizzaCollected, &data->StrawberryCollected, &data->EggCollected};
                *counters[i] += 1;
            }
            Modules::AddingMissionsData(kMission[i], 0);
            Modules::ChallengesDataSaving(kChallenge[i]);
        }
        break;
    }
}

// Does nothing when no panel of that kind is open, which is why callers such as SetAniAddRocket
// and SetAniAddBonus check the use flags again afterwards.
void HeroController::RemoveProgress(TypeItems codeItem) {
    // Copied first: a panel may go while the others are told.
    std::vector<PanelShowUseItem*> panels = PanelShowUseItem::Live();
    for (PanelShowUseItem* p : panels)
        if (p->codeItemNow == codeItem) p->RemovePanel(true);
}

void HeroController::UseSkis() {
    if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() || Modules::totalSkis < 1) return;
    // While the guide runs, the board is refused until step 4, and using it then reports that step
    // as done. Nothing has been spent before this point, so a refusal costs no board.
    if (Modules::gameGuide == "YES") {
        if (Modules::stepGuide != 4) return;
        if (guideStepDone) guideStepDone(4);
    }
    PlaySound(Modules::audioUpSkis);
    Modules::SetPanelShowItem(TypeItems::hoverboard);
    Modules::useSkis = true;
    // The check at the top guarantees at least one board, so the stock cannot drop below zero. It
    // is saved at once, not at the end of the run.
    Modules::totalSkis -= 1;
    Modules::SaveSkis();
    // The character's own board is preferred; the shared one stands in when it has none.
    skisNow = Modules::SetModelUseItem(gameObject(), codeBody, mySkis ? mySkis : Modules::itemSkis, "Skis", true);
    AddAttractor(skisNow, TypeMagnet::hoverboard, 3.0f);
    RunStats::CountPowerUp(TypeItems::hoverboard);
    RunStats::CountHoverboardUsed();
    // The state moves to its board variant before the mounting clip is tried. CallAniNew replaces
    // it with callSkis when the clip plays and leaves it alone when the clip is missing, so the
    // runner still ends up in a riding state. Outside the two plain run states, such as during a
    // jump, neither the state nor the clip changes here.
    if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
    else if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
    if (aniHero && !clips.aniCallSkis.empty() && (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet))
        CallAniNew(clips.aniCallSkis, TypeAniRun::callSkis, false, 1.0f, 0, -1);
    ResetDown(false, false);
}

void HeroController::EndSkisRide() {
    std::vector<PanelShowUseItem*> panels = PanelShowUseItem::Live();
    for (PanelShowUseItem* p : panels)
        if (p->codeItemNow == TypeItems::hoverboard) {
            // Cleared before closing, so the panel does not end the ride itself; RemoveSkisItem
            // below does that once, and without an animation change.
            p->handleContent = false;
            p->SetClosePanel();
        }
    RemoveSkisItem(false);
}

// `setAni` is false when the caller picks the next animation itself, as the crash and the bonus
// road do.
void HeroController::RemoveSkisItem(bool setAni) {
    Modules::useSkis = false;
    Modules::RemoveModelUseItem(gameObject(), "Skis");
    // The board hidden for a flight was this one: it is gone with it.
    skisNow = skisHide = nullptr;
    if (setAni) SetAniRemoveSkis();
}

// There is no `setAni` here because the sneakers switch no run clip when they start, so there is
// none to switch back.
void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    Modules::RemoveModelUseItem(gameObject(), "ShoeLeft");
    Modules::RemoveModelUseItem(gameObject(), "ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    Modules::RemoveModelUseItem(gameObject(), "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(gameObject(), "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    // Comes after the animation change and puts back both the world speed and the collider width
    // that CreateEffectItemFly altered.
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules::useCable = false;
    Modules::RemoveModelUseItem(gameObject(), "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveXPointItem() {
    // The flag guards the subtraction: a second call would otherwise take numberXpoint off again.
    if (!Modules::useXPoint) return;
    Modules::xPointPlayer -= Modules::numberXpoint;
    UpdateXPoint();
    Modules::useXPoint = false;
}

void HeroController::ResetItemUse() {
    for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
        Modules::RemoveModelUseItem(gameObject(), name);
    // Both pointers may refer to the board just taken off, so neither may be kept.
    skisNow = skisHide = nullptr;
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
    }
}

void HeroController::UpdateXPoint() { GameUi::Set(Modules::textXPointPlay, "x" + std::to_string(Modules::xPointPlayer)); }

void HeroController::SetLaneFollowItem(float pointItems) {
    int r = engine::Mathf::RoundToInt(pointItems);
    // The rounded x is compared with 1 and -1 exclusively, so anything rounding to -1, 0 or 1 is
    // the middle lane. An x of 1.3 rounds to 1 and gives lane 0, while 2.7 rounds to 3 and gives
    // lane 1.
    int lane = r < -1 ? -1 : (r > 1 ? 1 : 0);
    // Old and new lane are made equal so no lane change is left pending, and oldPointBefore below
    // takes the same spot, so a later step back returns here and not to the lane before the
    // flight.
    numberLaneOld = numberLaneNew = lane;
    vec3 p(tuning.moveLeftRight * static_cast<float>(lane), transform()->position().y, 0.0f);
    SetHeroPosition(p);
    oldPointBefore = p;
}

void HeroController::CreateEffectItemFly(float speedMore) {
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    GameUi::Show(Modules::parSpeedFly, true);
    if (myCollider) {
        vec3 s = myCollider->transform()->localScale();
        // Computed from the original width, not the current one, so repeated calls leave the
        // collider at twice its width instead of doubling it again. RemoveEffectItemFly relies on
        // the same stored value.
        s.x = 2 * originScaleX;
        myCollider->transform()->SetLocalScale(s);
    }
}

void HeroController::RemoveEffectItemFly() {
    Modules::speedAddMoreUse = 1.0f;
    GameUi::Show(Modules::parSpeedFly, false);
    if (myCollider) {
        vec3 s = myCollider->transform()->localScale();
        s.x = originScaleX;
        myCollider->transform()->SetLocalScale(s);
    }
}

void HeroController::SetAniAddMagnet() {
    float add = Modules::moreSpeedAni, cap = Modules::maxSpeedAni;
    // Each run state goes to its magnet counterpart; other states, such as a jump, keep their
    // clip. The clip speed is numSpeedAni times the factor plus `add`, up to `cap`: with
    // numSpeedAni 1 and `add` 0.2, the factor 0.65 gives 0.85.
    switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(clips.aniRunMagnet, TypeAniRun::runMagnet, true, 0.65f, add, cap); break;
    case TypeAniRun::runSkis: CallAniNew(clips.aniRunSkisMagnet, TypeAniRun::runSkisMagnet, true, 1.0f, add, cap); break;
    case TypeAniRun::runRocket: CallAniNew(clips.aniRunRocketMagnet, TypeAniRun::runRocketMagnet, true, 1.0f, add, cap); break;
    case TypeAniRun::runCable: CallAniNew(clips.aniRunCableMagnet, TypeAniRun::runCableMagnet, true, 1.0f, add, cap); break;
    default: break;
    }
    ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
    float add = Modules::moreSpeedAni, cap = Modules::maxSpeedAni;
    // The reverse of SetAniAddMagnet. The choice rests on the current animation state, not on
    // useMagnet, which RemoveMagnetItem has already cleared.
    switch (typeAniRun) {
    case TypeAniRun::runMagnet: CallAniNew(clips.aniRunNormal, TypeAniRun::runNormal, true, 0.65f, add, cap); break;
    case TypeAniRun::runSkisMagnet: CallAniNew(clips.aniRunSkis, TypeAniRun::runSkis, true, 0.8f, add, cap); break;
    case TypeAniRun::runRocketMagnet: CallAniNew(clips.aniRunRocket, TypeAniRun::runRocket, true, 1.0f, add, cap); break;
    case TypeAniRun::runCableMagnet: CallAniNew(clips.aniRunCable, TypeAniRun::runCable, true, 1.0f, add, cap); break;
    default: break;
    }
    ResetDown(false, false);
}

void HeroController::SetAniRemoveSkis() {
    float add = Modules::moreSpeedAni, cap = Modules::maxSpeedAni;
    // Keeps the magnet pose when the board goes but the magnet stays. In any other state only a
    // roll is ended.
    if (typeAniRun == TypeAniRun::runSkisMagnet) CallAniNew(clips.aniRunMagnet, TypeAniRun::runMagnet, true, 0.65f, add, cap);
    else if (typeAniRun == TypeAniRun::runSkis) CallAniNew(clips.aniRunNormal, TypeAniRun::runNormal, true, 0.65f, add, cap);
    ResetDown(false, false);
}

void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    // The board is hidden, not removed, so the ride can outlast the flight; skisHide keeps hold of
    // it until then.
    skisHide = Modules::HideModelUseItem(gameObject(), "Skis");
    // Calling RemoveCableItem here would also run RemoveEffectItemFly and undo the flight speed
    // and wide collider that the new flight has just set.
    if (Modules::useCable) {
        Modules::useCable = false;
        Modules::RemoveModelUseItem(gameObject(), "Cable");
    }
    Modules::useJumper = false;
    bool magnet = Modules::useMagnet;
    CallAniNew(magnet ? clips.aniRunRocketMagnet : clips.aniRunRocket, magnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket, true, 1.0f,
               Modules::moreSpeedAni, Modules::maxSpeedAni);
    // Set again because CallAniNew leaves the state unchanged when the clip is missing. The end of
    // the flight looks at this state to choose its fall clip.
    typeAniRun = magnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
}

void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    skisHide = Modules::HideModelUseItem(gameObject(), "Skis");
    if (Modules::useRocket) {
        Modules::useRocket = false;
        Modules::RemoveModelUseItem(gameObject(), "Rocket");
    }
    Modules::useJumper = false;
    bool magnet = Modules::useMagnet;
    CallAniNew(magnet ? clips.aniRunCableMagnet : clips.aniRunCable, magnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable, true, 1.0f,
               Modules::moreSpeedAni, Modules::maxSpeedAni);
    typeAniRun = magnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
}

void HeroController::SetAniAddJumper() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    skisHide = Modules::HideModelUseItem(gameObject(), "Skis");
    // Passing false keeps the fall clip of the old flight from playing just as the bounce begins.
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    // Ending a flight put the world back to its own speed; the bounce has its own.
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * 0.75f;
    // Set before the call so that the runner counts as bouncing even if the clip is missing. The
    // clip plays once, and -1 means its speed has no cap.
    typeAniRun = TypeAniRun::runJumper;
    CallAniNew(clips.aniRunJumper, TypeAniRun::runJumper, false, 0.275f, 0, -1);
    ResetDown(false, false);
}

void HeroController::SetAniAddBonus() {
    for (TypeItems k : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::jetpack, TypeItems::hoverbike})
        RemoveProgress(k);
    // Closing the panels comes first; these checks then end whatever is still flagged as active.
    // No end animation is played, since the bonus clip follows directly.
    if (Modules::useSkis) RemoveSkisItem(false);
    if (Modules::usePower) RemovePowerItem();
    if (Modules::useMagnet) RemoveMagnetItem(false);
    if (Modules::useXPoint) RemoveXPointItem();
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    // This is the state the runner keeps if the bonus clip is missing.
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(clips.aniRunBonus, TypeAniRun::runBonus, false, 1.0f, 0, -1);
}

void HeroController::SetAniRemoveJumperRocketCable() {
    // The state at the moment of ending decides which fall clip plays, at half speed. A character
    // without that clip, or a runner in another state, goes straight on to SetAniAfterFall, which
    // runs in every case.
    TypeAniRun s = typeAniRun;
    if (!clips.aniFallRocket.empty() && (s == TypeAniRun::runRocket || s == TypeAniRun::runRocketMagnet))
        CallAniNew(clips.aniFallRocket, TypeAniRun::fallRocket, false, 0.5f, 0, -1);
    else if (!clips.aniFallJumper.empty() && s == TypeAniRun::runJumper)
        CallAniNew(clips.aniFallJumper, TypeAniRun::fallJumper, false, 0.5f, 0, -1);
    else if (!clips.aniFallCable.empty() && (s == TypeAniRun::runCable || s == TypeAniRun::runCableMagnet))
        CallAniNew(clips.aniFallCable, TypeAniRun::fallCable, false, 0.5f, 0, -1);
    SetAniAfterFall();
}
