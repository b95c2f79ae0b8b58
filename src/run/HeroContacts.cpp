// HeroController: what solid contacts mean (ground, side bump, crash, slowing obstacle), the
// crash routine, the stumble that brings the chaser near, and the hoverboard's rescue.
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "run/CameraController.h"
#include "run/CrashPresentation.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "state/Modules.h"

using engine::vec3;

TypeCollider HeroController::ClassifyContact(const engine::Collision& collision, BarrierInformation* b) const {
    // Bullet hands over a pair's points in no order worth trusting (the last one may lie on
    // either face of an edge), so the split reads what holds for the whole contact: where the
    // obstacle's top lies against the runner's feet, which lane the obstacle stands in, and
    // the mean direction in which the contact pushes the runner.
    TypeCollider t = TypeCollider::front;
    engine::Bounds other = collision.collider ? collision.collider->bounds() : engine::Bounds();
    bool ownLane = std::fabs(other.center.x - oldPointBefore.x) < 1.5f;
    if (collision.contactCount > 0) {
        vec3 n(0.0f);
        for (const engine::ContactPoint& c : collision.Contacts()) n += c.normal;
        float len = glm::length(n);
        n = len > 1e-6f ? n / len : vec3(0, 0, -1);
        vec3 feet = transform()->position();
        engine::Bounds self = BodyBounds();
        float rise = other.max().y - feet.y;  // how far the obstacle's top stands above the feet
        // A step the feet are on or can take (a roof edge met a little low off a ramp; a fence
        // is taller than that and must be jumped), or a contact that lifts the runner from below.
        float stepOn = isDown ? 0.5f : 1.0f;
        // Ground with no obstacle on it (a floor tile) that pushes up is always underfoot: a roll
        // pressed in the air comes down fast enough to sink well into it in one step, and that
        // is a landing, never a side bump or a crash.
        bool ground = !b && n.y > 0.5f;
        bool underneath = ground || rise <= stepOn || (n.y > 0.5f && rise < self.size().y * 0.5f);
        if (underneath) {
            t = TypeCollider::bottom;
            // The feet met the obstacle's face well below its top: a crash, not a landing.
            if (b && b->typeBarrier != TypeBarrier::neverFall && rise > 1.5f) t = TypeCollider::front;
        } else if (ownLane) {
            t = TypeCollider::front;
            // Head on in the own lane, a never-falling obstacle is ground (its slope or step);
            // one already behind the runner is what it was standing on.
            if (b && b->typeBarrier == TypeBarrier::neverFall) t = TypeCollider::bottom;
            else if (other.center.z < feet.z) t = TypeCollider::bottom;
        } else {
            t = other.center.x < self.center.x ? TypeCollider::left : TypeCollider::right;
        }
    }
    if (b) {
        auto wallTest = [&] {
            if (b->isWallLeft) t = TypeCollider::left;
            else if (b->isWallRight) t = TypeCollider::right;
        };
        if (b->typeBarrier == TypeBarrier::slowSpeed) {
            t = TypeCollider::slower;
        } else if (b->typeBarrier == TypeBarrier::alwaysFall) {
            t = TypeCollider::front;
            wallTest();
        } else if (t == TypeCollider::front || t == TypeCollider::bottom) {
            wallTest();
        }
    }
    return t;
}

void HeroController::OnCollisionEnter(const engine::Collision& collision) {
    if (onlyShowMenu > 0) return;
    const engine::GameObject* id = collision.gameObject;
    StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::flyScene) {
        checkEnterExitCol = id;
        return;
    }
    doneJumpHero = true;
    if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
    BarrierInformation* b = collision.gameObject ? collision.gameObject->GetComponent<BarrierInformation>() : nullptr;
    myBarrier = b;
    typeCollider = ClassifyContact(collision, b);
    if (typeCollider == TypeCollider::slower) stumbleCause_ = "slower";
    else stumbleCause_ = collision.gameObject && !collision.gameObject->tag.empty() ? collision.gameObject->tag : "wall";
    if (typeCollider == TypeCollider::bottom) checkEnterExitCol = id;
    if (IsFlying()) return;

    switch (typeCollider) {
    case TypeCollider::bottom:
        if (!checkFalling) break;
        if (status == StatusGame::flyScene && mesAniRunNow == TypeAniRun::balloonDriver) {
            HandleOnTerrain();
            CallAniNew(clips.aniMoveDown, TypeAniRun::balloonDown, false, 1.0f, 0, -1);
            break;
        }
        HandleOnTerrain();
        if (!isDown) SetReturnRunBasic(false);
        AutoControlLast();
        break;
    case TypeCollider::left:
    case TypeCollider::right:
        if (!doneBackHero) {
            // A second side hit while still stepping back has nowhere left to go.
            if (Modules::useSkis) {
                RebornSkis();
            } else {
                ColliderWithBarrier(TypeFalling::backScene);
                Modules::AddingMissionsData(Missions::Dodge, 0);
            }
        } else if (handleJumpSkisWall != 0) {
        } else if (b && b->supportSkis && Modules::useSkis) {
            WallJump(typeCollider == TypeCollider::left);
        } else {
            ColliderObjectSlowSpeed();
            GetCollWhenBack();
            if (doneBackHero) {
                BackHero(1.0f);
                doneMoveLeftRight = stopMoveLeftRight = true;
            }
        }
        break;
    case TypeCollider::front:
        if (Modules::useSkis) {
            RebornSkis();
        } else if (b) {
            PlaySound(Modules::audioColliderDie);
            ColliderWithBarrier(b->typeFalling);
            Modules::AddingMissionsData(Missions::Dodge, 0);
        }
        break;
    case TypeCollider::slower: ColliderObjectSlowSpeed(); break;
    case TypeCollider::top: break;
    }
}

void HeroController::WallJump(bool leftWall) {
    JumpHero();
    handleJumpSkisWall = leftWall ? 1 : 2;
    if (leftWall) {
        if (Modules::useMagnet) CallAniNew(clips.aniLeftSkisWallMagnet, TypeAniRun::wallLeftSkisMagnet, false, 1.0f, 0, -1);
        else CallAniNew(clips.aniLeftSkisWall, TypeAniRun::wallLeftSkis, false, 1.0f, 0, -1);
    } else {
        if (Modules::useMagnet) CallAniNew(clips.aniRightSkisWallMagnet, TypeAniRun::wallRightSkisMagnet, false, 1.0f, 0, -1);
        else CallAniNew(clips.aniRightSkisWall, TypeAniRun::wallRightSkis, false, 1.0f, 0, -1);
    }
    doneMoveLeftRight = stopMoveLeftRight = true;
}

void HeroController::OnCollisionExit(const engine::Collision& collision) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    if (collision.gameObject != checkEnterExitCol || mesStartMove || mesStartJump || mesStartBack) return;
    SetRigibodyNormal();
    AddForceHero(7);
    if (!isDown && !CheckNearGround(5.5f)) {
        // Walked off an edge (a train's far end): fall with the kick.
        checkFalling = true;
        SetAniFalling();
        if (CameraController* cam = MainCamera()) cam->ResetTimeFollow();
    }
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (Modules::statusGame == StatusGame::stop) return;
    if (Modules::useBonus) {
        LOGI("Runner") << "crash on the bonus road is not fatal";
        return;
    }
    mesStartJump = false;
    doneJumpHero = true;
    SetBackObjectFollow();
    if (doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = stopMoveLeftRight = true;
    }
    CancelInvoke();
    {
        engine::vec3 p = transform()->position();
        LOGI("Runner") << "crash (kind " << static_cast<int>(typeDie) << ") into "
                       << (myBarrier && !myBarrier->gameObject()->tag.empty() ? myBarrier->gameObject()->tag : std::string("an obstacle")) << " at ("
                       << p.x << ", " << p.y << ")" << (checkFalling ? " falling" : "") << (isDown ? " rolling" : "") << (mesStartJump ? " jumping" : "");
    }
    if (crashed) crashed(typeDie);
    if (CrashPresentation* show = world().FindObjectOfType<CrashPresentation>()) show->Play(typeDie);
    switch (typeDie) {
    case TypeFalling::front:
        statusHero = StatusHero::fallA;
        CallAniNew(clips.aniDieFront, TypeAniRun::dieFront, false, 1.0f, 0, -1);
        break;
    case TypeFalling::back:
        statusHero = StatusHero::fallA;
        CallAniNew(clips.aniDieBack, TypeAniRun::dieBack, false, 1.0f, 0, -1);
        break;
    case TypeFalling::backScene:
        statusHero = StatusHero::fallB;
        CallAniNew(clips.aniDieBackScene, TypeAniRun::dieBackScene, false, 1.0f, 0, -1);
        if (CameraController* cam = MainCamera()) cam->timeFollow = 0.01f;
        break;
    default:
        statusHero = StatusHero::fallC;
        CallAniNew(clips.aniDieCatch, TypeAniRun::dieCatch, false, 1.0f, 0, -1);
        Modules::distanceEnemy = 0;
        if (EnemyController* enemy = world().FindObjectOfType<EnemyController>()) enemy->SetNearFarPoint(false);
        break;
    }
    if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
    Modules::statusGame = StatusGame::over;
    if (myBarrier && myBarrier->isWater) PlayRandomSound(Modules::audioFallInToWater);
    Invoke("ShowBoxSaveMe", 2.0f, [this] { ShowBoxSaveMe(); });
}

void HeroController::ShowBoxSaveMe() {
    if (Modules::statusGame != StatusGame::over || Modules::startViewOnline) return;
    if (engine::GameObject* box = Modules::mesSaveMeBox) {
        box->SetActive(true);
        if (engine::Animator* a = box->GetComponent<engine::Animator>()) a->SetTrigger("TriOpen");
    }
    if (startShowMessage) startShowMessage();
}

void HeroController::ColliderObjectSlowSpeed() {
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES") return;
    if (stumbled) stumbled(stumbleCause_);
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy > 0) {
        if (!IsFlying()) {
            Modules::speedAddMoreUse = Modules::speedSlowCollider;
            Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy), [this] { UpdateFarEnemy(); });
        }
    } else if (Modules::useSkis) {
        EndSkisRide();
        SetAniAfterFall();
        Modules::distanceEnemy = 2;
        statusHero = StatusHero::run;
    } else {
        ColliderWithBarrier(TypeFalling::policeCatch);
    }
    PlaySound(Modules::audioCollider);
}

void HeroController::RemoveSpeedSlow() {
    if (Modules::speedAddMoreUse < 1) Modules::speedAddMoreUse = 1;
}

void HeroController::UpdateFarEnemy() {
    Modules::distanceEnemy += 1;
    if (Modules::distanceEnemy >= 3) Modules::distanceEnemy = 2;
}

void HeroController::RebornSkis() {
    if (Modules::parSkisCollider) Modules::parSkisCollider->SetActive(true);
    PlaySound(Modules::audioParColSkis);
    Modules::RemovingImmediateObstacles();
    EndSkisRide();
    SetAniAfterFall();
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

void HeroController::SetBackObjectFollow() {
    if (CameraController* cam = MainCamera()) {
        cam->ResetTimeFollow();
        cam->objectFollow = Modules::mainCharacter;
    }
    if (itemCamera) {
        world().Destroy(itemCamera);
        itemCamera = nullptr;
    }
}

void HeroController::ShowPanelCrack() {
    engine::GameObject* panel = Modules::panelCrackGlass;
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    PlaySound(Modules::audioBrokenGlass);
    if (CameraController* cam = MainCamera()) cam->ResetTimeFollow();
}

void HeroController::OnDestroy() {
    if (Modules::mainCharacter == gameObject()) Modules::mainCharacter = nullptr;
    if (Modules::mCurrentHeroController == this) Modules::mCurrentHeroController = nullptr;
    if (CameraController* cam = MainCamera())
        if (cam->objectFollow == gameObject()) cam->objectFollow = nullptr;
}
