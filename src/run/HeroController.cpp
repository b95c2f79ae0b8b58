/*
 * Drives the runner's lane changes, jumps, rolls and steps back, each as a small state machine: an
 * input method sets a target and a start flag, Update advances the move frame by frame, and a
 * finishing method clears the flags and hands the body back to gravity. A swipe that comes too
 * early is kept in addMoreMove and replayed by AutoControlLast. The runner stays at z 0 while the
 * track comes towards it, so LimitWorldStep caps the track's travel between physics steps.
 * Landings and bumps arrive through the collision callbacks, which rely on checkFalling,
 * oldPointBefore and the done flags being kept current here. Game status and power-up flags are
 * shared through Modules.
 */
#include "run/HeroController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "run/CameraController.h"
#include "state/Modules.h"

using engine::vec3;

namespace {
bool IsPlaying() { return Modules::statusGame == StatusGame::play; }
// In these states lane changes are dropped and no ordinary fall is started, because the height is
// scripted.
bool InScriptedState() { return Modules::statusGame == StatusGame::flyScene || Modules::statusGame == StatusGame::bonusEffect; }
} // namespace

// Looks up only what has not been assigned already, so references set beforehand win.
void HeroController::Awake() {
    engine::Transform* t = transform();
    if (!myCollider)
        if (engine::Transform* c = t->Find("myCollider")) myCollider = c->gameObject();
    if (!pointCheckRay)
        if (engine::Transform* c = t->FindDeep("pointCheckRay")) pointCheckRay = c->gameObject();
    if (!body) body = GetComponent<engine::Rigidbody>();
    if (!aniHero) aniHero = gameObject()->GetComponentInChildren<engine::AnimationPlayer>(true);
    // The standing size and centre height are saved once; SetColliderHeight works from them, so
    // repeated rolls do not shrink the collider further.
    if (myCollider) {
        engine::Transform* ct = myCollider->transform();
        originScaleX = ct->localScale().x;
        originScaleY = ct->localScale().y;
        originPointY = ct->localPosition().y;
    }
}

bool HeroController::IsFlying() const { return Modules::useRocket || Modules::useJumper || Modules::useCable; }

// Without the marker object the ray starts at the saved centre height of the collider above the
// feet.
vec3 HeroController::RayOrigin() const {
    return pointCheckRay ? pointCheckRay->transform()->position() : transform()->position() + vec3(0, originPointY, 0);
}

// The runner's own layer is taken out so that rays starting inside the runner do not hit it. An
// unknown layer gives a negative number, which must not be used as a shift count.
int HeroController::GroundMask() const {
    int mask = engine::Physics::DefaultRaycastLayers;
    int hero = engine::LayerMask::NameToLayer("RNK-Hero");
    if (hero >= 0) mask &= ~(1 << hero);
    return mask;
}

// Pins z to 0 whatever the caller passes, because forward motion belongs to the track.
void HeroController::SetHeroPosition(const vec3& p) { transform()->SetPosition(vec3(p.x, p.y, 0.0f)); }

void HeroController::PlaySound(const std::string& clip) {
    if (!clip.empty()) Modules::PlayAudioClipFree(clip, false);
}

void HeroController::PlayRandomSound(const std::vector<std::string>& sounds) {
    // The upper bound of the draw is exclusive, so three sounds give indices 0 to 2; an empty list
    // is skipped before any index is drawn.
    if (!sounds.empty()) PlaySound(sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))]);
}

// Prefers the controller on the main camera and otherwise searches the world. The result may be
// null, so callers test it.
CameraController* HeroController::MainCamera() {
    if (engine::Camera* cam = engine::Camera::Main())
        if (CameraController* c = cam->GetComponent<CameraController>()) return c;
    engine::World* w = engine::World::Current();
    return w ? w->FindObjectOfType<CameraController>() : nullptr;
}

void HeroController::Update() {
    // Status over is let through on purpose of the step back: after a crash the runner still has
    // to slide into its lane.
    if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;
    ReturnRunBasic();
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    // RemoveForceHero(true) puts the body to sleep when a jump or step back begins; it is woken
    // here so that it keeps taking part in the simulation.
    if (body && body->IsSleeping()) body->WakeUp();
    if (!IsPlaying()) return;
    vec3 p = transform()->position();
    // Falling below -50 or straying more than 10 units sideways ends the run directly, without the
    // crash routine or its save offer.
    if (p.y < -50 || p.x > 10 || p.x < -10) {
        LOGI("Runner") << "left the world at (" << p.x << ", " << p.y << "): run over";
        Modules::startViewOnline = false;
        Modules::statusGame = StatusGame::over;
        Modules::HandleGameOver();
    }
}

// Lanes are numbered -1, 0 and 1. A swipe during a lane change or step back is refused, and is
// stored as 1 when checkMoreMove is set.
void HeroController::MoveLeft(bool checkMoreMove) {
    if (!IsPlaying()) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 1;
        return;
    }
    // At the left edge a live swipe still goes ahead: the side wall bumps the runner back.
    if (numberLaneOld <= -1 && (Modules::gameGuide == "YES" || Modules::useBonus || Modules::useJumper || Modules::useRocket || Modules::useCable))
        return;
    // The guide is told only when it is waiting for this very move; steps 0 to 3 stand for left,
    // right, up and down.
    if (Modules::gameGuide == "YES" && Modules::stepGuide == 0 && guideStepDone) guideStepDone(0);
    PlaySound(Modules::audioSwipeMove);
    MoveHero(true);
    PlaySideClip(true);
}

// Mirror of MoveLeft: the stored code is 2 and the edge is lane 1.
void HeroController::MoveRight(bool checkMoreMove) {
    if (!IsPlaying()) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 2;
        return;
    }
    if (numberLaneOld >= 1 && (Modules::gameGuide == "YES" || Modules::useBonus || Modules::useJumper || Modules::useRocket || Modules::useCable))
        return;
    if (Modules::gameGuide == "YES" && Modules::stepGuide == 1 && guideStepDone) guideStepDone(1);
    PlaySound(Modules::audioSwipeMove);
    MoveHero(false);
    PlaySideClip(false);
}

// Sets up the lane change and leaves the motion to RunMoveHero. Accepting a move also empties the
// swipe buffer.
void HeroController::MoveHero(bool moveLeft) {
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        // During a wall jump a swipe into the same wall (1 is left, 2 is right) is dropped, while
        // a swipe away from it goes ahead.
        if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
    }
    // A lane change ends a roll. No push or ground check is asked for, as the end of the move does
    // both.
    ResetDown(false, false);
    speedMove = tuning.numSpeedAct * tuning.speedMoveLeftRight;
    if (CameraController* cam = MainCamera()) cam->ResetTimeFollow();
    float y = transform()->position().y;
    // The centre of the lane being left is where BackHero returns to after a bump, and
    // ClassifyContact uses its x to tell the own lane from a neighbour.
    oldPointBefore = vec3(tuning.moveLeftRight * static_cast<float>(numberLaneOld), y, 0.0f);
    numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
    sightCheckMove = numberLaneNew >= numberLaneOld ? 1 : -1;
    doneMoveLeftRight = false;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = 0;
}

void HeroController::RunMoveHero() {
    // Clearing the start flag here keeps a pending lane change from moving the runner during the
    // scripted scene.
    if (InScriptedState()) mesStartMove = false;
    if (stopMoveLeftRight || !mesStartMove) return;
    vec3 p = transform()->position();
    vec3 target(tuning.moveLeftRight * static_cast<float>(numberLaneNew), p.y, 0.0f);
    vec3 next = engine::Mathf::MoveTowards(vec3(p.x, p.y, 0.0f), target, speedMove * world().time().deltaTime);
    // The wanted step is shortened in front of an obstacle, so the runner may wait at its side for
    // the contact to be reported.
    next.x = p.x + SweepSideways(next.x - p.x);
    SetHeroPosition(next);
    // The sign makes one test serve both directions. Going left to -3, at x -1 the product is (-3
    // + 1) * -1 = 2 and the move goes on; at -3 it is 0 and the move ends.
    if ((target.x - next.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

float HeroController::SweepSideways(float dx) const {
    // A lane change covers more than the collider's radius between two physics steps; without
    // this the runner would sink into a train's side before the bump is seen, and the step back
    // would find itself inside the train. It stops a hair short of the face: close enough for
    // the contact to be made (and read as a side bump), far enough for the next sweep to still
    // see the face rather than start inside it.
    if (dx == 0 || !myCollider || !body) return dx;
    int barrier = engine::LayerMask::NameToLayer("RNK-Barrier");
    if (barrier < 0) return dx;
    engine::Transform* ct = myCollider->transform();
    vec3 s = ct->lossyScale();
    // Taking the smaller of width and height keeps the ball within the collider during a roll,
    // when the height is halved.
    float radius = 0.5f * std::min(s.x, s.y);
    vec3 center = ct->position();
    engine::RaycastHit hit;
    float dir = dx > 0 ? 1.0f : -1.0f;
    if (!engine::Physics::SphereCast(center, radius, vec3(dir, 0, 0), hit, std::fabs(dx), 1 << barrier)) return dx;
    // With a wanted step of 0.5 and a face 0.2 away the runner moves 0.195. At 0.003 away the
    // outer limit gives 0, so it is not pushed backwards.
    return dir * std::min(std::fabs(dx), std::max(0.0f, hit.distance - 0.005f));
}

engine::Bounds HeroController::BodyBounds() const {
    if (myCollider)
        if (const engine::Collider* c = myCollider->GetComponent<engine::Collider>()) return c->bounds();
    vec3 feet = transform()->position();
    return engine::Bounds(feet + vec3(0, originPointY, 0), vec3(1, 2 * originPointY, 1));
}

void HeroController::FixedUpdate() {
    // The physics step that follows sees the track where it stands now.
    travelSinceCheck_ = 0;
    // One short ray a step. Checked only twice a second, the lock caught a gantry or missed it
    // by chance and then held for up to half a second after it, dipping the camera at random.
    if (onlyShowMenu == 0) CheckCeintBlock();
}

// Returns how far the track may move this frame. The caller has to move it by the returned amount,
// because that is what travelSinceCheck_ records.
float HeroController::LimitWorldStep(float step) {
    // The track moves once a frame and contacts are found once a physics step, so between two
    // checks a fence can come up to two 60 Hz frames (and at 20 Hz a whole frame of 2.5 to 3.75
    // units) closer: more than a fence and the runner's body together, and it would pass
    // through unseen. The runner's capsule is swept, as a stack of balls, over everything the
    // track carried towards it since the last check; a face met head-on may come at most
    // kMaxOverlap into the body before the next check, which then sees the contact.
    // The query volumes stand where the last check left them, so the sweep starts at the
    // runner itself and covers this step together with the steps not yet checked.
    if (!(step > 0) || onlyShowMenu > 0 || !myCollider || Modules::statusGame != StatusGame::play || IsFlying()) {
        // Travel is counted even when no sweep is made, so that a sweep later in the same physics
        // interval still starts from the right distance. A negative step counts as 0.
        travelSinceCheck_ += std::max(step, 0.0f);
        return step;
    }
    int barrier = engine::LayerMask::NameToLayer("RNK-Barrier");
    float total = travelSinceCheck_ + step;
    float nearest = engine::Physics::Infinity;
    if (barrier >= 0) {
        engine::Bounds body = BodyBounds();
        float radius = std::max(0.05f, std::min(body.extents.x, body.extents.z));
        // The lowest and highest ball centres are one radius inside the body. For a body shorter
        // than two radii, high falls back to low and one ball is cast.
        float low = body.min().y + radius, high = std::max(low, body.max().y - radius);
        // Rounding up keeps neighbouring centres at most one radius apart. A body 2 high with
        // radius 0.5 has centres from 0.5 to 1.5 above its bottom, so three balls at 0.5, 1 and
        // 1.5.
        int balls = 1 + static_cast<int>(std::ceil((high - low) / radius));
        for (int i = 0; i <= balls - 1; ++i) {
            float y = balls > 1 ? low + (high - low) * static_cast<float>(i) / static_cast<float>(balls - 1) : low;
            engine::RaycastHit hit;
            vec3 origin(body.center.x, y, body.center.z);
            // The cast runs along +z, against the track's motion, and spans the unchecked travel
            // as well as this step.
            if (!engine::Physics::SphereCast(origin, radius, vec3(0, 0, 1), hit, total + kMaxOverlap, 1 << barrier)) continue;
            // Only a face the runner meets head-on; a top edge grazed in a jump or a train's
            // side is the contacts' business.
            if (hit.normal.z > -0.7f || !hit.collider) continue;
            // Scenery on the barrier layer without BarrierInformation does not hold the track
            // back.
            if (!hit.collider->gameObject()->GetComponent<BarrierInformation>()) continue;
            nearest = std::min(nearest, hit.distance);
        }
    }
    // Travel already made cannot be taken back, so only this step is cut. With a face at 1.2, 0.5
    // already travelled and a step of 2, the step becomes 0.7 plus kMaxOverlap, if that is less
    // than 2. With no face found, nearest stays infinite and nothing is cut.
    if (total > nearest + kMaxOverlap) step = std::max(0.0f, nearest + kMaxOverlap - travelSinceCheck_);
    travelSinceCheck_ += step;
    return step;
}

// Finishes a lane change. The done flag and numberLaneOld must be updated before AutoControlLast,
// since a replayed swipe is refused while the flag is false and counts its target from the old
// lane.
void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    vec3 p(tuning.moveLeftRight * static_cast<float>(numberLaneNew), transform()->position().y, 0.0f);
    // Snaps to the exact lane centre so that small errors do not add up over many moves.
    SetHeroPosition(p);
    numberLaneOld = numberLaneNew;
    oldPointBefore = p;
    // The new lane may have no ground at this height, for example beside a train roof, so this
    // starts the fall when needed.
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

// Replays the stored swipe after a lane change or a landing. Passing true lets a swipe that is
// refused again stay stored.
void HeroController::AutoControlLast() {
    if (!IsPlaying()) return;
    switch (addMoreMove) {
    case 1:
        // A buffered move never runs into the side wall; a live swipe can.
        if (numberLaneOld != -1) MoveLeft(true);
        break;
    case 2:
        if (numberLaneOld != 1) MoveRight(true);
        break;
    case 3: MoveUp(true); break;
    case 4: MoveDown(true); break;
    default: break;
    }
}

// A jump may start in the middle of a lane change, but not during another jump or a step back. A
// refused one is stored as 3.
void HeroController::MoveUp(bool checkMoreMove) {
    if (!IsPlaying()) return;
    if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    if (Modules::gameGuide == "YES" && Modules::stepGuide == 2 && guideStepDone) guideStepDone(2);
    PlayRandomSound(Modules::audioSwipeUp);
    JumpHero();
    PlayJumpClip();
    statusHero = StatusHero::jump;
    Modules::AddingMissionsData(Missions::Jump, 0);
}

// Prepares speed, top height and hold counters; RunJumpHero does the climbing. The normal and
// power tops are measured from the present height, while the bonus, flight and respawn tops are
// fixed world heights.
void HeroController::JumpHero() {
    RemoveForceHero(true);
    // Must come before gravity is switched off below, since leaving a roll can switch it on again.
    ResetDown(false, false);
    checkFalling = false;
    vec3 p = transform()->position();
    // In the middle of a lane change the stored point stays as it is, so a bump still returns the
    // runner to the lane it left.
    if (doneMoveLeftRight && doneJumpHero && doneBackHero)
        oldPointBefore = vec3(tuning.moveLeftRight * static_cast<float>(numberLaneOld), p.y, 0.0f);
    if (body) body->SetKinematic(false);
    speedJump = tuning.numSpeedAct * tuning.speedJumpNormal;
    countTimeFallNormal = 0;
    // Goes to the camera as its follow time; the branches for the high jumps and flights lower it.
    timeLerpJump = 1.0f;
    maxHeightJump = p.y + tuning.jumpNormalHeight;

    auto kinematic = [this] {
        if (body) body->SetKinematic(true);
    };
    // The first matching branch wins, so a bonus lift overrides the power-ups and a flight
    // overrides the power jump.
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        speedJump = tuning.numSpeedAct * tuning.speedJumpBonus;
        kinematic();
        timeLerpJump = 0.02f;
        maxHeightJump = tuning.jumpBonusHeight;
        Modules::startBonusRoad = false;
        if (Modules::panelBGEffectBonus) Modules::panelBGEffectBonus->SetActive(true);
    } else if (Modules::useJumper) {
        speedJump = tuning.numSpeedAct * tuning.speedJumpJumper;
        kinematic();
        timeLerpJump = 0.03f;
        maxHeightJump = tuning.jumpJumperHeight;
        countTimeFallJumper = 0;
        PlaySound(Modules::audioTrapoline);
    } else if (Modules::useRocket) {
        speedJump = tuning.numSpeedAct * tuning.speedJumpRocket;
        kinematic();
        timeLerpJump = 0.02f;
        maxHeightJump = tuning.jumpRocketHeight;
        PlaySound(Modules::audioRocket);
    } else if (Modules::useCable) {
        speedJump = tuning.numSpeedAct * tuning.speedJumpCable;
        kinematic();
        timeLerpJump = 0.02f;
        maxHeightJump = tuning.jumpCableHeight;
        PlaySound(Modules::audioCable);
    } else if (Modules::usePower) {
        // Under a low ceiling the sneaker jump stays a normal one, so the runner never pokes
        // through a roof; it still hangs a little longer.
        engine::RaycastHit hit;
        bool roof = engine::Physics::Raycast(RayOrigin(), vec3(0, 1, 0), hit, engine::Physics::Infinity, GroundMask());
        // For a start at height 2 and a power jump of 6, the roof has to lie above 11.6 for the
        // higher jump to be used.
        if (!roof || hit.point.y > p.y + tuning.jumpPowerHeight + 3.6f) {
            speedJump = tuning.numSpeedAct * tuning.speedJumpPower;
            maxHeightJump = p.y + tuning.jumpPowerHeight;
        }
        // Restarted under a low roof as well, so the longer hold applies to the lower jump too.
        countTimeFallPower = 0;
    } else if (Modules::mRespawn) {
        speedJump = tuning.numSpeedAct * tuning.speedJumpPower;
        kinematic();
        maxHeightJump = tuning.jumpResume;
        countTimeFallResume = 0;
    }

    doneJumpHero = false;
    if (body) {
        // The climb sets the position itself each frame, and gravity or interpolation would pull
        // against it.
        body->SetUseGravity(false);
        body->SetInterpolate(false);
    }
    addMoreMove = 0;
    mesStartJump = true;
    // Easing starts at 1, which is full speed, and the divisor grows from there.
    timeBeginJump = 1.0f;
    // In flight the follow time also scales with height; RunJumpHero keeps updating it during the
    // climb.
    if (CameraController* cam = MainCamera()) cam->timeFollow = IsFlying() ? timeLerpJump * p.y : timeLerpJump;
}

void HeroController::RunJumpHero() {
    // Only the fly scene cancels a jump here. The bonus effect must not, because its lift is
    // itself run by this method.
    if (Modules::statusGame == StatusGame::flyScene) mesStartJump = false;
    if (!mesStartJump) return;
    float dt = world().time().deltaTime;
    // The easing divisor grows 0.01 per 60 Hz frame of game time, so a 144 Hz display jumps as
    // high and as long as a 60 Hz one (and a paused game does not ease at all).
    timeBeginJump = std::min(timeBeginJump + 0.01f * dt / kEasingFrame, 1.5f);
    vec3 p = transform()->position();
    vec3 target(p.x, maxHeightJump, 0.0f);
    // The divisor goes from 1 to 1.5, so the climb slows to two thirds of its first speed, reached
    // after 50 frames at 60 Hz.
    vec3 next = engine::Mathf::MoveTowards(vec3(p.x, p.y, 0.0f), target, speedJump / timeBeginJump * dt);
    SetHeroPosition(next);
    // mesStartJump stays set at the top, so this is called again each frame while the hold time
    // runs.
    if (maxHeightJump - next.y <= 0) {
        SetFallJumpHero();
        return;
    }
    bool climbing = (Modules::useJumper && next.y < tuning.jumpJumperHeight) || (Modules::useRocket && next.y < tuning.jumpRocketHeight) ||
                    (Modules::useCable && next.y < tuning.jumpCableHeight);
    if (climbing)
        if (CameraController* cam = MainCamera()) {
            cam->timeFollow = timeLerpJump * next.y;
            vec3 e = cam->transform()->eulerAngles();
            // Angles above 180 are read as negative, so 350 becomes -10. The pitch then falls by
            // 70 degrees a second and stops at 0, so a camera at 30 is level after about 0.43
            // seconds.
            float pitch = e.x > 180 ? e.x - 360 : e.x;
            e.x = std::max(pitch - 70.0f * dt, 0.0f);
            cam->transform()->SetEulerAngles(e);
        }
}

// Called each frame at the top of a jump. It returns early while a hold or flight lasts, and
// starts the fall once no hold is left.
void HeroController::SetFallJumpHero() {
    if (handleJumpSkisWall != 0) {
        handleJumpSkisWall = 0;
        // A wall jump that peaks without a swipe away goes back to its lane at half speed. The
        // obstacles are gathered first, because RunBackHero checks the way back against that list.
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(0.5f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
        return;
    }
    RemoveSpeedSlow();
    // Jetpack and hoverbike flights cruise at the top while their progress panel counts; the
    // panels come with the power-ups, so until then the flight flags stand in for them.
    if (Modules::useRocket || Modules::useCable) return;
    // The bonus lift keeps the runner at the top until overBonusRoad is set.
    if (Modules::statusGame == StatusGame::bonusEffect && !overBonusRoad) return;

    float dt = world().time().deltaTime;
    // Holds run one after another: a jumper hold of 2 seconds is followed by the normal hold, so
    // the two times add up.
    if (Modules::useJumper && countTimeFallJumper < tuning.timeFallJumper) {
        countTimeFallJumper += dt;
        return;
    }
    if (Modules::usePower && countTimeFallPower < tuning.timeFallPower) {
        countTimeFallPower += dt;
        return;
    }
    if (Modules::mRespawn) {
        if (countTimeFallResume < tuning.timeFallResume) {
            countTimeFallResume += dt;
            return;
        }
        // Cleared before the normal hold, so the next jump no longer takes the respawn branch.
        Modules::mRespawn = false;
    }
    if (countTimeFallNormal < tuning.timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }

    mesStartJump = false;
    // Without this flag OnCollisionEnter ignores a ground contact, and the landing would not be
    // handled.
    checkFalling = true;
    SetRigibodyNormal();
    oldPointBefore = vec3(tuning.moveLeftRight * static_cast<float>(numberLaneOld), transform()->position().y, 0.0f);
    AddForceHero(7);
    if (Modules::useJumper) {
        // The jumper lasts for one jump: once the flag is gone IsFlying turns false and the coming
        // ground contact counts as a landing.
        Modules::useJumper = false;
        if (CameraController* cam = MainCamera()) cam->ResetTimeFollow();
    }
}

// JumpHero takes its respawn branch only if mRespawn is already set and no bonus lift, flight or
// power jump comes first.
void HeroController::SetAniRespawn() {
    JumpHero();
    CallAniNew(clips.aniRespawn, TypeAniRun::jumpNormal, false, 1.0f, Modules::moreSpeedAni, 0.85f);
    if (RespawnEffect) RespawnEffect->SetActive(true);
    Invoke("HideRespawnEffect", 2.1f, [this] {
        if (RespawnEffect) RespawnEffect->SetActive(false);
        if (rebornGame) rebornGame();
    });
}

// Sets a downward velocity rather than adding a force, so earlier motion is lost. It grows with
// the game speed: at speedGame 2 a value of 7 gives -14 times numSpeedAct.
void HeroController::AddForceHero(float value) {
    RemoveForceHero(false);
    if (!body) return;
    body->SetVelocity(vec3(0.0f, -value * Modules::speedGame * tuning.numSpeedAct, 0.0f));
    body->WakeUp();
}

// Pass true when a script takes over the motion, and false when a new velocity follows at once.
void HeroController::RemoveForceHero(bool sleep) {
    if (!body) return;
    body->SetVelocity(vec3(0.0f));
    body->SetAngularVelocity(vec3(0.0f));
    if (sleep) body->Sleep();
}

// Returns true only when a fall was started. An unfinished jump is left alone, or a lane change in
// mid-air would turn gravity on and cut the jump short.
bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    if (InScriptedState() || IsFlying() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7);
    if (checkDown && !CheckNearGround(5.5f) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

bool HeroController::CheckNearGround(float heightCheck) {
    vec3 origin = RayOrigin();
    engine::RaycastHit hit;
    // No hit counts as near, so a gap in the track's colliders does not set off the falling clip.
    // The height is measured from the ray's origin, not from the feet.
    if (!engine::Physics::Raycast(origin, vec3(0, -1, 0), hit, engine::Physics::Infinity, GroundMask())) return true;
    return std::fabs(hit.point.y - origin.y) <= heightCheck;
}

// Finds the ground height in the middle lane by looking down through obstacles, at most six hits
// deep, and gives 0 when none qualifies.
float HeroController::GetGroundNear() {
    int terrain = engine::LayerMask::NameToLayer("RNK-Terrain");
    vec3 origin(0.0f, RayOrigin().y, 0.0f);
    for (int i = 0; i < 6; ++i) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, vec3(0, -1, 0), hit, engine::Physics::Infinity, GroundMask())) return 0;
        engine::GameObject* obj = hit.gameObject();
        BarrierInformation* b = obj ? obj->GetComponent<BarrierInformation>() : nullptr;
        if ((obj && obj->layer == terrain && !b) || (b && b->neverDestroy)) return hit.point.y;
        // Restarts just under the surface that was hit: a roof at 3.5 puts the next ray at 3.4, so
        // the same face is not met again.
        origin = vec3(0.0f, hit.point.y - 0.1f, 0.0f);
    }
    return 0;
}

// Undoes the kinematic and gravity-free settings of jumps and steps back.
void HeroController::SetRigibodyNormal() {
    if (!body) return;
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetInterpolate(true);
}

// Common end of a jump or fall. It leaves isDown alone, so a roll begun in the air carries on
// after landing.
void HeroController::HandleOnTerrain() {
    oldPointBefore = vec3(tuning.moveLeftRight * static_cast<float>(numberLaneOld), transform()->position().y, 0.0f);
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    if (CameraController* cam = MainCamera()) cam->ResetTimeFollow();
    statusHero = StatusHero::run;
}

// Unlike a jump, a roll may start in mid-air and brings the runner down early. A refused one is
// stored as 4.
void HeroController::MoveDown(bool checkMoreMove) {
    if (!IsPlaying()) return;
    if (!doneBackHero || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    if (Modules::gameGuide == "YES" && Modules::stepGuide == 3 && guideStepDone) guideStepDone(3);
    PlayRandomSound(Modules::audioSwipeDown);
    SetRigibodyNormal();
    // Nearly three times the usual push of 7, so that the roll reaches the ground quickly.
    AddForceHero(20);
    PlayDownClip();
    SetColliderHeight(true);
    isDown = true;
    // Ends a running jump; otherwise RunJumpHero would keep lifting the runner against the push.
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = 0;
    if (handleJumpSkisWall != 0) {
        // A roll out of a wall jump sends the runner back to its lane, with the obstacles gathered
        // before the step starts.
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(1.0f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
    }
    Modules::AddingMissionsData(Missions::Slide, 0);
}

void HeroController::SetColliderHeight(bool down) {
    if (!myCollider) return;
    engine::Transform* ct = myCollider->transform();
    vec3 s = ct->localScale();
    vec3 p = ct->localPosition();
    s.y = down ? originScaleY * 0.5f : originScaleY;
    // Halving the centre height along with the scale keeps the bottom in place: a centre at 1 with
    // height 2 becomes a centre at 0.5 with height 1, both resting on 0.
    p.y = down ? originPointY * 0.5f : originPointY;
    ct->SetLocalScale(s);
    ct->SetLocalPosition(p);
}

// Does nothing and returns false when there is no roll. isDown is cleared first, because
// SetFallingAfterAction does not start a fall during a roll.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    isDown = false;
    SetColliderHeight(false);
    return SetFallingAfterAction(addFore, checkDown);
}

// Takes a snapshot for RunBackHero, so it has to be called before BackHero. Clearing comes first,
// so a missing layer leaves an empty list instead of old colliders.
void HeroController::GetCollWhenBack() {
    listCollCheck.clear();
    int barrier = engine::LayerMask::NameToLayer("RNK-Barrier");
    if (barrier < 0) return;
    // Solid obstacles only: a falling object's trigger zone around the runner blocks nothing.
    engine::Physics::OverlapSphere(transform()->position(), 15.0f, listCollCheck, 1 << barrier,
                                   engine::QueryTriggerInteraction::Ignore);
}

// Starts the slide back to oldPointBefore; timeMore scales its speed, so 0.5 is half as fast.
// Callers also mark the lane change as done and stopped.
void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    speedBack = tuning.numSpeedAct * tuning.speedMoveBack * timeMore;
    numberLaneNew = numberLaneOld;
    sightCheckBack = transform()->position().x > oldPointBefore.x ? -1 : 1;
    doneBackHero = false;
    if (body) {
        // The body stays non-kinematic so that a second side hit can still be reported, but
        // gravity is off during the slide.
        body->SetKinematic(false);
        body->SetUseGravity(false);
        body->SetInterpolate(true);
    }
    mesStartBack = true;
    mesStartMove = false;
}

// The guard keeps a slide already under way from being restarted.
void HeroController::HandleBackHero(float timeMore) {
    if (!doneBackHero) return;
    BackHero(timeMore);
    doneMoveLeftRight = stopMoveLeftRight = true;
}

void HeroController::RunBackHero() {
    if (Modules::statusGame == StatusGame::flyScene) mesStartBack = false;
    if (!mesStartBack) return;
    vec3 p = transform()->position();
    // Only a live run can be blocked: after a crash the runner slides back into its lane without
    // crashing a second time into what it already hit.
    for (engine::Collider* c : listCollCheck) {
        if (!IsPlaying()) break;
        // Some collected colliders may have left the physics world since the snapshot, so this is
        // tested before their bounds are read.
        if (!c || !c->IsInPhysicsWorld() || !c->bounds().Contains(p)) continue;
        if (Modules::useSkis) {
            // The board takes the hit and the slide goes on, as mesStartBack stays set.
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            mesStartBack = false;
        }
        break;
    }
    if (!mesStartBack) return;
    vec3 target(oldPointBefore.x, p.y, 0.0f);
    vec3 next = engine::Mathf::MoveTowards(vec3(p.x, p.y, 0.0f), target, speedBack * world().time().deltaTime);
    SetHeroPosition(next);
    // Same signed test as for lane changes: from 1.2 back to 0 the sign is -1, the product 1.2,
    // and the slide goes on until it reaches 0.
    if ((target.x - next.x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    mesStartBack = false;
    handleJumpSkisWall = 0;
    // Set before the early return, so that swipes are accepted again in flight too.
    doneBackHero = true;
    // A flight or scripted scene controls height and body settings itself, so gravity and the
    // downward push must not come back here.
    if (InScriptedState() || IsFlying()) return;
    SetHeroPosition(vec3(oldPointBefore.x, transform()->position().y, 0.0f));
    SetRigibodyNormal();
    // The glance to the side replaces only the plain run clip, leaving power-up clips alone.
    if (IsPlaying() && typeAniRun == TypeAniRun::runNormal) {
        if (engine::Random::Range(0, 2) == 0)
            CallAniNew(clips.aniSideRight, TypeAniRun::seeSideRight, false, 1.0f, 0, -1);
        else
            CallAniNew(clips.aniSideLeft, TypeAniRun::seeSideLeft, false, 1.0f, 0, -1);
    }
    AddForceHero(7);
}


// Looks straight up to decide whether the hoverbike may be used. Open sky allows it and a hit
// outside the Default layer forbids it; a hit on the Default layer keeps the last answer.
void HeroController::CheckCeintBlock() {
    if (!IsPlaying() || Modules::gameGuide == "YES" || Modules::useBonus) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(RayOrigin(), vec3(0, 1, 0), hit, engine::Physics::Infinity, GroundMask())) {
        Modules::SetAllowHoverbike(true);
        return;
    }
    engine::GameObject* obj = hit.gameObject();
    if (obj && obj->layer != engine::LayerMask::NameToLayer("Default")) Modules::SetAllowHoverbike(false);
}

// Puts the runner back in the middle lane for a new run, keeping its height and letting the push
// bring it down. Power-up flags are not touched here.
void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    if (CameraController* cam = MainCamera()) cam->ResetTimeFollow();
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
    // Follows the done flags, because SetFallingAfterAction does nothing while a jump counts as
    // unfinished.
    ResetDown(false, false);
    numberLaneNew = numberLaneOld = 0;
    handleJumpSkisWall = 0;
    addMoreMove = 0;
    // Colliders of an earlier run may be gone; the next bump collects its own.
    listCollCheck.clear();
    vec3 p(0.0f, transform()->position().y, 0.0f);
    SetHeroPosition(p);
    oldPointBefore = p;
    overBonusRoad = false;
    checkFalling = false;
    AddForceHero(7);
    statusHero = StatusHero::run;
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(clips.aniRunNormal, TypeAniRun::runNormal, true, 0.65f, Modules::moreSpeedAni, Modules::maxSpeedAni);
    // Old timers are dropped before the new one is set; the other way round the chaser's timer
    // would be lost.
    CancelInvoke();
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy), [this] { UpdateFarEnemy(); });
    // At once, so play never starts under the lock the run page set while it built the buttons.
    CheckCeintBlock();
}

// Clears the move flags alone: position, lane numbers, a stored swipe and the body settings stay
// as they are.
void HeroController::ResetStatus() {
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

// Turns the runner into a display figure for any value above 0. This is one way: a later call with
// 0 does not bring the body or collider back.
void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    if (indexValue < 1) return;
    if (body) {
        gameObject()->RemoveComponent(body);
        // The pointers are cleared because the other methods take null to mean that there is no
        // body or collider.
        body = nullptr;
    }
    if (myCollider) {
        world().Destroy(myCollider);
        myCollider = nullptr;
    }
    // Inactive children are included, so parts shown later cast no shadow either.
    if (indexValue >= 2)
        for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) r->castShadow = false;
}

// Halts the run with a random idle clip. Once the status is stop, Update returns at once and no
// move is advanced.
void HeroController::SetStopGame() {
    SetRigibodyNormal();
    if (!clips.aniIdles.empty())
        CallAniNew(clips.aniIdles[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.aniIdles.size())))], TypeAniRun::idleMenu,
                   true, 1.0f, 0, 1.0f);
    statusHero = StatusHero::fallB;
    Modules::statusGame = StatusGame::stop;
    CancelInvoke();
}

void HeroController::UseSkis() {}

// The fall clip follows the running state. Other states keep their clip, though statusHero still
// becomes fall.
void HeroController::SetAniFalling() {
    switch (typeAniRun) {
    case TypeAniRun::runNormal: CallAniNew(clips.aniFallNormal, TypeAniRun::fallNormal, false, 1.0f, 0, -1); break;
    case TypeAniRun::runMagnet: CallAniNew(clips.aniFallMagnet, TypeAniRun::fallMagnet, false, 1.0f, 0, -1); break;
    case TypeAniRun::runSkis: CallAniNew(clips.aniFallSkis, TypeAniRun::fallSkis, false, 1.0f, 0, -1); break;
    case TypeAniRun::runSkisMagnet: CallAniNew(clips.aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1.0f, 0, -1); break;
    default: break;
    }
    statusHero = StatusHero::fall;
}

// Sets only the state and plays no clip. Both power-ups are tested first, since either single test
// would also match when both are worn.
void HeroController::SetAniAfterFall() {
    if (Modules::useSkis && Modules::useMagnet)
        typeAniRun = TypeAniRun::runSkisMagnet;
    else if (Modules::useSkis)
        typeAniRun = TypeAniRun::runSkis;
    else if (Modules::useMagnet)
        typeAniRun = TypeAniRun::runMagnet;
    else
        typeAniRun = TypeAniRun::runNormal;
}
