// HeroController: the animation state, the return to running after each action, the menu idles
// and the costumes on the shared model.
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "run/HeroController.h"
#include "state/Modules.h"

namespace {
// The Check methods compare positions in TypeAniRun, so the order of its values is part of the
// logic: a new state has to be placed inside or outside the tested ranges on purpose.
int Index(TypeAniRun t) { return static_cast<int>(t); }

// An empty list gives an empty name, which CallAniNew and CallAniMenu ignore. The string is static
// because a reference to it is returned.
const std::string& Pick(const std::vector<std::string>& clips) {
    static const std::string none;
    if (clips.empty()) return none;
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

// Short blends between states keep lane changes and landings from popping; the state switch
// itself is immediate, so the game logic sees the new state at once.
constexpr float kFade = 0.08f;
} // namespace

void HeroController::CallAniNew(const std::string& clip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd,
                                float maxSpeed) {
    if (!aniHero || clip.empty()) return;
    engine::AnimationState* state = aniHero->GetState(clip);
    if (!state) return;
    mesAniRunNow = typeAni;
    float speed = tuning.numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != -1 && speed > maxSpeed) speed = maxSpeed;
    state->speed = speed;
    state->SetTime(0);
    state->wrapMode = loopAni ? engine::WrapMode::Loop : engine::WrapMode::Once;
    aniHero->CrossFade(clip, kFade);
}

bool HeroController::CheckAniRunBasic() const {
    int i = Index(mesAniRunNow);
    return i >= Index(TypeAniRun::runNormal) && i <= Index(TypeAniRun::runJumper);
}

// States from jumpNormal to fallJumper refuse the automatic return when their clip ends; only
// SetReturnRunBasic(false) gets past this test.
bool HeroController::CheckAniAllowReturnRun() const {
    int i = Index(mesAniRunNow);
    return i < Index(TypeAniRun::jumpNormal) || i > Index(TypeAniRun::fallJumper);
}

// The range ends at jumpSkisMagnetPower, not at fallJumper as in CheckAniAllowReturnRun, so the
// two can answer differently for the same state.
bool HeroController::CheckAniAllowJump() const {
    int i = Index(mesAniRunNow);
    bool jumping = i >= Index(TypeAniRun::jumpNormal) && i <= Index(TypeAniRun::jumpSkisMagnetPower);
    return !jumping && !IsFlying();
}

bool HeroController::CheckAniAllowDown() const { return !IsFlying(); }

bool HeroController::CheckAniAllowSkis() const { return !Modules::useSkis && !IsFlying(); }

// Moves the animation on when a clip ends. In flyScene a finished balloonUp leads to the looping
// balloonDriver, and a finished balloonDown leads to running and switches the game to play. In
// play, a finished clip outside the basic run states asks for the automatic return.
void HeroController::ReturnRunBasic() {
    bool playing = aniHero && aniHero->isPlaying();
    if (Modules::statusGame == StatusGame::flyScene) {
        // The player is tested again because playing is also false without one, and the balloon
        // scene must not advance on that.
        bool finished = aniHero && !playing;
        if (finished && mesAniRunNow == TypeAniRun::balloonDown) {
            SetReturnRunBasic(true);
            Modules::statusGame = StatusGame::play;
        } else if (finished && mesAniRunNow == TypeAniRun::balloonUp) {
            CallAniNew(clips.aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0, Modules::maxSpeedAni);
        }
        return;
    }
    if (Modules::statusGame == StatusGame::play && !CheckAniRunBasic() && !playing) SetReturnRunBasic(true);
}

// ResetDown goes first, and when it returns true nothing else happens here. Pass autoReturn as
// true when a clip has merely ended, so that jumps and falls are not cut short, and as false to
// force the run clip from those states too.
void HeroController::SetReturnRunBasic(bool autoReturn) {
    if (ResetDown(true, true)) return;
    if (overBonusRoad) return;
    if (autoReturn && !CheckAniAllowReturnRun()) return;
    // Leaving callSkis has its own path: the ski clip starts at the 0.8 factor without
    // moreSpeedAni or a cap, RemoveSpeedSlow is called, and skisHide and AutoControlLast are left
    // out.
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (typeAniRun == TypeAniRun::runSkisMagnet)
            CallAniNew(clips.aniRunSkisMagnet, TypeAniRun::runSkisMagnet, true, 0.8f, 0, -1);
        else if (typeAniRun == TypeAniRun::runSkis)
            CallAniNew(clips.aniRunSkis, TypeAniRun::runSkis, true, 0.8f, 0, -1);
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    float add = Modules::moreSpeedAni, cap = Modules::maxSpeedAni;
    // typeAniRun holds the way of running and mesAniRunNow the state being shown; each case brings
    // the second back to the first. The factors differ by clip, while the added speed and the cap
    // are shared.
    switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(clips.aniRunNormal, TypeAniRun::runNormal, true, 0.65f, add, cap); break;
    case TypeAniRun::runMagnet: CallAniNew(clips.aniRunMagnet, TypeAniRun::runMagnet, true, 0.65f, add, cap); break;
    case TypeAniRun::runSkis:
        CallAniNew(clips.aniRunSkis, TypeAniRun::runSkis, true, 0.8f, add, cap);
        if (skisHide) skisHide->SetActive(true);
        break;
    case TypeAniRun::runSkisMagnet:
        CallAniNew(clips.aniRunSkisMagnet, TypeAniRun::runSkisMagnet, true, 0.8f, add, cap);
        if (skisHide) skisHide->SetActive(true);
        break;
    case TypeAniRun::runRocket: CallAniNew(clips.aniRunRocket, TypeAniRun::runRocket, true, 1.0f, add, cap); break;
    case TypeAniRun::runRocketMagnet: CallAniNew(clips.aniRunRocketMagnet, TypeAniRun::runRocketMagnet, true, 1.0f, add, cap); break;
    case TypeAniRun::runCable: CallAniNew(clips.aniRunCable, TypeAniRun::runCable, true, 1.0f, add, cap); break;
    case TypeAniRun::runCableMagnet: CallAniNew(clips.aniRunCableMagnet, TypeAniRun::runCableMagnet, true, 1.0f, add, cap); break;
    case TypeAniRun::runJumper: CallAniNew(clips.aniRunJumper, TypeAniRun::runJumper, true, 0.275f, add, cap); break;
    default: break;
    }
    statusHero = StatusHero::run;
    // Called after statusHero is set, so the runner already counts as running.
    AutoControlLast();
}

void HeroController::PlaySideClip(bool left) {
    // A side clip shows on the ground or in a flight, never while falling.
    if (checkFalling || !(doneJumpHero || IsFlying())) return;
    // Side clips play once, since their end is what lets ReturnRunBasic bring the run clip back.
    auto play = [&](const std::string& clip, TypeAniRun state) { CallAniNew(clip, state, false, 0.75f, 0, -1); };
    switch (typeAniRun) {
    case TypeAniRun::runNormal: play(left ? clips.aniLeftNormal : clips.aniRightNormal, left ? TypeAniRun::moveNormalLeft : TypeAniRun::moveNormalRight); break;
    case TypeAniRun::runMagnet: play(left ? clips.aniLeftMagnet : clips.aniRightMagnet, left ? TypeAniRun::moveMagnetLeft : TypeAniRun::moveMagnetRight); break;
    case TypeAniRun::runSkis: play(left ? clips.aniLeftSkis : clips.aniRightSkis, left ? TypeAniRun::moveSkisLeft : TypeAniRun::moveSkisRight); break;
    case TypeAniRun::runSkisMagnet:
        play(left ? clips.aniLeftSkisMagnet : clips.aniRightSkisMagnet, left ? TypeAniRun::moveSkisMagnetLeft : TypeAniRun::moveSkisMagnetRight);
        break;
    case TypeAniRun::runRocket: play(left ? clips.aniLeftRocket : clips.aniRightRocket, left ? TypeAniRun::moveRocketLeft : TypeAniRun::moveRocketRight); break;
    case TypeAniRun::runRocketMagnet:
        play(left ? clips.aniLeftRocketMagnet : clips.aniRightRocketMagnet, left ? TypeAniRun::moveRocketMagnetLeft : TypeAniRun::moveRocketMagnetRight);
        break;
    // The cable clips are lists, so one is drawn at random for each move.
    case TypeAniRun::runCable: play(Pick(left ? clips.aniLeftCable : clips.aniRightCable), left ? TypeAniRun::moveCableLeft : TypeAniRun::moveCableRight); break;
    case TypeAniRun::runCableMagnet:
        play(Pick(left ? clips.aniLeftCableMagnet : clips.aniRightCableMagnet), left ? TypeAniRun::moveCableMagnetLeft : TypeAniRun::moveCableMagnetRight);
        break;
    default: break;
    }
}

// On foot a power jump loops, so it does not end by itself and ReturnRunBasic never sees it
// finish; something has to call for the run clip. The other jumps play once, at factor 0.5 on foot
// and 0.6 on skis. Rocket, cable and jumper runs have no case and keep their current clip.
void HeroController::PlayJumpClip() {
    bool power = Modules::usePower;
    switch (typeAniRun) {
    case TypeAniRun::runNormal:
        if (power) CallAniNew(Pick(clips.aniJumpPower), TypeAniRun::jumpPower, true, 1.0f, 0, -1);
        else CallAniNew(Pick(clips.aniJumpNormal), TypeAniRun::jumpNormal, false, 0.5f, 0, -1);
        break;
    case TypeAniRun::runMagnet:
        if (power) CallAniNew(Pick(clips.aniJumpMagnetPower), TypeAniRun::jumpMagnetPower, true, 1.0f, 0, -1);
        else CallAniNew(Pick(clips.aniJumpMagnet), TypeAniRun::jumpMagnet, false, 0.5f, 0, -1);
        break;
    case TypeAniRun::runSkis:
        if (power) CallAniNew(Pick(clips.aniJumpSkisPower), TypeAniRun::jumpSkisPower, false, 0.6f, 0, -1);
        else CallAniNew(Pick(clips.aniJumpSkis), TypeAniRun::jumpSkis, false, 0.6f, 0, -1);
        break;
    case TypeAniRun::runSkisMagnet:
        if (power) CallAniNew(Pick(clips.aniJumpSkisMagnetPower), TypeAniRun::jumpSkisMagnetPower, false, 0.6f, 0, -1);
        else CallAniNew(Pick(clips.aniJumpSkisMagnet), TypeAniRun::jumpSkisMagnet, false, 0.6f, 0, -1);
        break;
    default: break;
    }
}

// Rocket, cable and jumper runs have no case here either, so the call leaves their clip and state
// unchanged.
void HeroController::PlayDownClip() {
    switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(Pick(clips.aniDownNormal), TypeAniRun::downNormal, false, 1.0f, 0, -1); break;
    case TypeAniRun::runMagnet: CallAniNew(Pick(clips.aniDownMagnet), TypeAniRun::downMagnet, false, 1.0f, 0, -1); break;
    case TypeAniRun::runSkis: CallAniNew(Pick(clips.aniDownSkis), TypeAniRun::downSkis, false, 1.0f, 0, -1); break;
    case TypeAniRun::runSkisMagnet: CallAniNew(Pick(clips.aniDownSkisMagnet), TypeAniRun::downSkisMagnet, false, 1.0f, 0, -1); break;
    default: break;
    }
}

// All parts are switched off before the chosen ones go on, so two costumes never show together and
// a part shared by two entries ends up visible. An index outside the list leaves every listed part
// off and logs a warning, yet dressCostume still receives it.
void HeroController::HeroCostume(int mIndex, bool mShowEffect) {
    if (heroRig != HeroRig::Mira) return;
    for (HeroCostumes& c : mHeroCostumes) {
        if (c.Costume) c.Costume->SetActive(false);
        if (c.RigExtra) c.RigExtra->SetActive(false);
    }
    if (mIndex >= 0 && mIndex < static_cast<int>(mHeroCostumes.size())) {
        HeroCostumes& c = mHeroCostumes[static_cast<size_t>(mIndex)];
        if (c.Costume) c.Costume->SetActive(true);
        if (c.RigExtra) c.RigExtra->SetActive(true);
    } else {
        LOGW("Runner") << "no costume " << mIndex << " (" << mHeroCostumes.size() << " known); the model keeps its dress";
    }
    if (dressCostume) dressCostume(mIndex);
    for (engine::GameObject* e : Effect_Character)
        if (e) e->SetActive(false);
    // Effect_Character has its own length, so the index is checked against it separately; a
    // costume without an effect simply shows none.
    if (mShowEffect && mIndex >= 0 && mIndex < static_cast<int>(Effect_Character.size()) && Effect_Character[static_cast<size_t>(mIndex)])
        Effect_Character[static_cast<size_t>(mIndex)]->SetActive(true);
}

// Unlike CallAniNew this leaves mesAniRunNow alone, so menu clips do not alter the state the run
// logic tests. The result is the time for one pass, 2 s for a 4 s clip at speed 2, and 0 tells the
// caller that nothing was started.
float HeroController::CallAniMenu(const std::string& clip, float speedAni, bool loopAni) {
    if (!aniHero || clip.empty() || speedAni <= 0) return 0;
    engine::AnimationState* state = aniHero->GetState(clip);
    if (!state) return 0;
    state->speed = speedAni;
    state->wrapMode = loopAni ? engine::WrapMode::Loop : engine::WrapMode::Once;
    state->SetTime(0);
    aniHero->CrossFade(clip, 0.2f);
    return state->length() / speedAni;
}

void HeroController::CallAniIdlesLoop() {
    // One chain at a time, however often the menus ask for it.
    CancelInvoke("CallAniIdlesLoop");
    std::string clip;
    // The draw gives 0 or 1, so about half the calls use the current hero's special idle, provided
    // mHeroNow has an entry in that list. Otherwise one of the general idles is picked.
    bool special = heroRig == HeroRig::Mira && engine::Random::Range(0, 2) == 0 && mHeroNow >= 0 &&
                   mHeroNow < static_cast<int>(clips.aniIdlesSpecial.size());
    clip = special ? clips.aniIdlesSpecial[static_cast<size_t>(mHeroNow)] : Pick(clips.aniIdles);
    // The clip loops although a timer ends it, so the model keeps moving if the timer fires
    // slightly late.
    float seconds = CallAniMenu(clip, 1.0f, true);
    if (seconds <= 0) {
        // Without a playable idle the chain would spin every frame; the model keeps its pose.
        LOGW("Runner") << "no playable menu idle ('" << clip << "'); idle chain stopped";
        return;
    }
    // The next idle is chosen after one full pass. The name has to match the CancelInvoke above,
    // or repeated requests would leave several chains running.
    Invoke("CallAniIdlesLoop", seconds, [this] { CallAniIdlesLoop(); });
}
