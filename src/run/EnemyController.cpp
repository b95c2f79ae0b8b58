/*
 * Replays the runner's path through two parallel queues: FixedUpdate pushes the runner's position
 * and state and pops the oldest pair into pointNewEnemy and mesRunAniNow, and Update eases the
 * model towards that point and starts the matching clip. Only x and y come from the replay; depth
 * is driven by the near and far moves. ReStart has to empty the queues and take a new offset
 * before a run, or steps of the previous one would be replayed.
 */
#include "run/EnemyController.h"

#include <algorithm>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "run/HeroController.h"
#include "state/Modules.h"

using engine::vec3;

void EnemyController::Awake() {
    if (!aniEnemy) aniEnemy = gameObject()->GetComponentInChildren<engine::AnimationPlayer>(true);
}

void EnemyController::Start() { CallAniNew(aniIdleStart, StatusHero::idle, true, 1.0f, 0, -1); }

bool EnemyController::IsStill() const {
    // The over and stop states do not count as still, because Update has to run in them to start
    // the catch or stun clip.
    StatusGame s = Modules::statusGame;
    return world().time().timeScale == 0 || s == StatusGame::menu || s == StatusGame::start || s == StatusGame::pause;
}

HeroController* EnemyController::Hero() {
    // The registry forgets a destroyed runner, so a stale reference is caught here.
    if (myHero != Modules::mCurrentHeroController) myHero = Modules::mCurrentHeroController;
    if (!myHero) {
        // This is reached every frame and every physics step, so the static flag limits the
        // warning to one for the whole process.
        static bool warned = false;
        if (!warned) LOGW("Chaser") << "no runner to follow; the chaser stands still";
        warned = true;
    }
    return myHero;
}

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    hopping_ = false;
    myHero = nullptr;
    // Read before SetNearFarPoint, which overwrites the depth.
    float walkedInZ = transform()->position().z;
    SetNearFarPoint(true);
    HeroController* hero = Hero();
    if (!hero) return;
    // Taken after the placement, which has just copied the runner's height, so the y part is 0 and
    // the x part is the runner's x minus pointX. FixedUpdate subtracts it from each replayed
    // position.
    detalPoint = hero->transform()->position() - transform()->position();
    if (Modules::distanceEnemy == 1 && walkedInZ < pointZNear) {
        // Still behind the near point (the walk into place ends behind the camera): run the rest
        // of the way in from there, as a stumble brings it, but silently, so it is seen arriving.
        vec3 p = transform()->position();
        transform()->SetPosition(vec3(p.x, p.y, walkedInZ));
        pointNewEnemy = transform()->position();
        speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        mesMoveNearFar = true;
        // Marks level 1 as already handled; otherwise Update could see a change and call
        // MoveNearFarFollow, which plays the near sound.
        oldDistanceEnemy = 1;
    }
    if (!firstStart) CallAniNew(aniRun, StatusHero::run, true, 0.65f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    vec3 p = transform()->position();
    float x = newPointX ? pointX : p.x;
    HeroController* hero = Hero();
    float y = hero ? hero->transform()->position().y : p.y;
    // Levels 0 and 1 both use the near point; only levels above 1 use the far one.
    vec3 place(x, y, Modules::distanceEnemy > 1 ? pointZFar : pointZNear);
    transform()->SetPosition(place);
    pointNewEnemy = place;
    if (Modules::distanceEnemy < 2)
        ShowMesh();
    else
        HideMesh();
}

void EnemyController::ShowMesh() {
    if (Modules::useBonus) return;
    for (engine::Transform* c : transform()->children()) c->gameObject()->SetActive(true);
    meshShown_ = true;
}

void EnemyController::HideMesh() {
    for (engine::Transform* c : transform()->children()) c->gameObject()->SetActive(false);
    meshShown_ = false;
}

float EnemyController::CallAniMenu(const std::string& aniClip, float speedAni) {
    if (!aniEnemy || aniClip.empty() || speedAni <= 0) return 0;
    engine::AnimationState* state = aniEnemy->GetState(aniClip);
    if (!state) return 0;
    state->speed = speedAni;
    state->SetTime(0);
    aniEnemy->CrossFade(aniClip, 0.15f);
    // The real playing time: a clip of 3 s at speed 1.5 lasts 2 s. The guard above refuses speeds
    // of 0 or less, which would break this division.
    return state->length() / speedAni;
}

void EnemyController::CallAniNew(const std::string& aniClip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                                 float maxSpeed) {
    if (!aniEnemy || aniClip.empty()) return;
    engine::AnimationState* state = aniEnemy->GetState(aniClip);
    if (!state) return;
    // Set only once the clip is found, so a missing clip leaves the state as it was.
    mesRunAniNow = typeAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    // A maxSpeed of -1 means no cap. With numEditSpeed 0.75, speedMore 1 and speedAdd 0.5 the
    // speed is 1.25, which a cap of 1 would cut to 1.
    if (speed > maxSpeed && maxSpeed != -1) speed = maxSpeed;
    state->speed = speed;
    state->SetTime(0);
    state->wrapMode = loopAni ? engine::WrapMode::Loop : engine::WrapMode::Once;
    aniEnemy->CrossFade(aniClip, 0.08f);
}

void EnemyController::PlayAnimation() {
    switch (mesRunAniNow) {
    case StatusHero::run: CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni); break;
    case StatusHero::jump: CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0, -1); break;
    case StatusHero::fall: CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0, -1); break;
    default: break;
    }
}

void EnemyController::ReturnRunBasic() {
    if (Modules::statusGame == StatusGame::over) return;
    // When a play-once clip ends, the clip of the replayed state starts again. A finished fall is
    // left alone, so the chaser does not fall over and over while that state lasts.
    if (aniEnemy && !aniEnemy->isPlaying() && mesRunAniNow != StatusHero::fall) PlayAnimation();
}

void EnemyController::FixedUpdate() {
    if (IsStill()) return;
    HeroController* hero = Hero();
    if (!hero) return;
    stepHero.push_back(hero->transform()->position());
    aniHero.push_back(hero->statusHero);
    // The oldest entry is replayed once it is timeDelayFollow steps old, so the record holds one
    // more entry than the delay.
    if (static_cast<int>(stepHero.size()) <= std::max(timeDelayFollow, 0)) return;
    // With a delay of 10, steps 1 to 10 only record; step 11 replays step 1 and leaves 10 entries.
    vec3 p = stepHero.front();
    float tx = p.x - detalPoint.x;
    float ty = p.y - detalPoint.y;
    // Once the run is over, x is taken live from the runner's oldPointBefore without the offset,
    // while the height still comes from the record.
    if (Modules::statusGame == StatusGame::over) tx = hero->oldPointBefore.x;
    if (aniHero.front() == StatusHero::jump) {
        // A lower hop than the runner's: from the camera the chaser is nearer and sweeps more of
        // the screen for the same rise.
        if (!hopping_) hopBase_ = pointNewEnemy.y;
        hopping_ = true;
        // With a base of 1, a replayed height of 3 and a scale of 0.5, the chaser rises to 2. The
        // base is stored on the first jump step only, since pointNewEnemy is overwritten on each
        // step.
        ty = hopBase_ + (ty - hopBase_) * jumpFollowScale;
    } else {
        hopping_ = false;
    }
    pointNewEnemy = vec3(tx, ty, transform()->position().z);
    mesRunAniNow = aniHero.front();
    // Both queues are popped together, so each position stays paired with the state recorded in
    // the same step.
    stepHero.pop_front();
    aniHero.pop_front();
}

void EnemyController::Update() {
    if (IsStill()) return;
    HeroController* hero = Hero();
    if (!hero) return;
    StatusGame status = Modules::statusGame;
    // If the runner is not yet in one of the three crash states, overGame stays false and the
    // check is repeated on the next frame.
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) {
        auto stun = [this](StatusHero state) {
            if (aniStan.empty()) {
                LOGW("Chaser") << "no stun clip to play";
                return;
            }
            CallAniNew(aniStan[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(aniStan.size())))], state, false, 1.0f, 0, -1);
        };
        switch (hero->statusHero) {
        case StatusHero::fallC:
            CallAniNew(aniAttack, StatusHero::fallC, false, 1.0f, 0, -1);
            overGame = true;
            break;
        case StatusHero::fallB:
            stun(StatusHero::fallB);
            overGame = true;
            break;
        case StatusHero::fallA:
            stun(StatusHero::fallA);
            overGame = true;
            break;
        default: break;
        }
    }
    // Level 0 starts no move and leaves oldDistanceEnemy alone, so going from 1 to 0 and back to 1
    // does not trigger a second approach.
    if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
        oldDistanceEnemy = Modules::distanceEnemy;
        MoveNearFarFollow();
    }
    RunMoveNearFarFollow();
    vec3 p = transform()->position();
    // Each frame closes deltaTime * 20 of the remaining gap, about a third at 60 frames per
    // second. The target keeps the current z, so the depth set by RunMoveNearFarFollow is not
    // disturbed.
    transform()->SetPosition(engine::Mathf::Lerp(p, vec3(pointNewEnemy.x, pointNewEnemy.y, p.z), world().time().deltaTime * 20.0f));
    // PlayAnimation rewinds the clip, so it is called on a change of state only; calling it every
    // frame would hold the clip at its start.
    if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
        PlayAnimation();
        mesRunAniOld = mesRunAniNow;
    }
    ReturnRunBasic();
    UpdateViewEnemy();
}

void EnemyController::MoveNearFarFollow() {
    speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
    if (Modules::distanceEnemy == 1) {
        if (playAudio && !Modules::audioPoNear.empty()) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        // The model is shown at the start of the way in, while on the way out it is hidden only on
        // arrival, in RunMoveNearFarFollow.
        ShowMesh();
    } else if (Modules::distanceEnemy == 2) {
        if (playAudio && !Modules::audioPoFar.empty()) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
    }
    mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
    if (!mesMoveNearFar) return;
    vec3 p = transform()->position();
    vec3 next = engine::Mathf::MoveTowards(p, vec3(p.x, p.y, pointFinalMove), speedMove * world().time().deltaTime);
    transform()->SetPosition(next);
    // The sign lets one test serve both directions. Moving in from -30 to -4 starts at (-4 + 30) *
    // 1 = 26, and moving out starts at (-30 + 4) * -1 = 26; at 0 or less the chaser has arrived.
    if ((pointFinalMove - next.z) * static_cast<float>(sightCheckMove) <= 0) {
        mesMoveNearFar = false;
        if (oldDistanceEnemy == 2) HideMesh();
    }
}

void EnemyController::UpdateViewEnemy() {
    // The warning view: on while the chaser is near and visible during a run.
    bool show = Modules::statusGame == StatusGame::play && meshShown_ && Modules::distanceEnemy <= 1;
    if (show == viewShown_) return;
    viewShown_ = show;
    if (Modules::panelViewEnemy) Modules::panelViewEnemy->SetActive(show);
}
