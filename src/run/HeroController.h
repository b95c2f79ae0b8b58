#pragma once
// The runner the player steers. It stays at depth 0 while the track streams towards it and owns
// the three-lane motion: lane changes, buffered moves, jumps with their hang at the top, falls,
// rolls with a shrunk collider, the step back after a side bump, landing and leaving the world.
// It also chooses its animation state (the run family to return to after every action), dresses
// the shared model in a character's costume, and turns physics contacts into ground, stumbles
// and crashes.
//
// The motion is written straight into the transform each frame; the physics body (a child
// collider "myCollider" under a Rigidbody) supplies gravity, contacts and the ground rays. Display
// copies for the menus carry the same component with onlyShowMenu >= 1 and no physics.
//
// Implementation files by concept: HeroController.cpp (motion), HeroAnimation.cpp (animation
// states and costumes), HeroContacts.cpp (contacts, crashes, stumbles).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"
#include "platform/physics/Bounds.h"
#include "run/BarrierInformation.h"
#include "run/HeroClipNames.h"
#include "run/HeroTuning.h"
#include "run/StatusHero.h"
#include "run/TypeAniRun.h"
#include "run/TypeCollider.h"
#include "state/TypeItems.h"

namespace engine {
class AnimationPlayer;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
struct Collision;
}
class CameraController;
class EnemyController;

// Which model a character uses: the shared body dressed by costumes, or one of its own.
enum class HeroRig : int { Mira, Other };

// One character's dress on the shared model: objects shown only while it is worn.
struct HeroCostumes {
    engine::GameObject* Costume = nullptr;
    engine::GameObject* RigExtra = nullptr;
};

class HeroController : public engine::Component {
public:
    // Motion tuning; the factory reads it from content/runner.json.
    HeroTuning tuning;
    // The clip of each animation slot.
    HeroClipNames clips;

    // Motion state.
    int numberLaneOld = 0, numberLaneNew = 0;
    engine::vec3 oldPointBefore{0.0f};
    float speedMove = 1;
    bool mesStartMove = false;
    bool doneMoveLeftRight = true;
    bool stopMoveLeftRight = false;
    int sightCheckMove = 1;
    int addMoreMove = 0;  // buffered move: 0 none, 1 left, 2 right, 3 up, 4 down
    bool mesStartJump = false;
    bool doneJumpHero = true;
    bool checkFalling = false;
    float speedJump = 1;
    float maxHeightJump = 100;
    float timeBeginJump = 1;
    float timeLerpJump = 100;
    float countTimeFallNormal = 0, countTimeFallPower = 0, countTimeFallJumper = 0, countTimeFallResume = 0;
    bool isDown = false;
    bool mesStartBack = false;
    bool doneBackHero = true;
    float speedBack = 1;
    int sightCheckBack = 1;
    int handleJumpSkisWall = 0;  // 1 off a left wall, 2 off a right wall
    std::vector<engine::Collider*> listCollCheck;
    bool overBonusRoad = false;
    bool hideMeshBonus = false;
    StatusHero statusHero = StatusHero::run;
    TypeAniRun typeAniRun = TypeAniRun::runNormal;
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
    float originScaleX = 1, originScaleY = 1, originPointY = 0.5f;
    int onlyShowMenu = 0;

    // Contacts.
    TypeCollider typeCollider = TypeCollider::front;
    // What the runner last stood on; only compared, never followed (it may be gone).
    const engine::GameObject* checkEnterExitCol = nullptr;
    BarrierInformation* myBarrier = nullptr;
    engine::GameObject* skisNow = nullptr;
    engine::GameObject* itemCamera = nullptr;

    // Parts of the character (set by the factory).
    engine::AnimationPlayer* aniHero = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::GameObject* myCollider = nullptr;
    engine::GameObject* pointCheckRay = nullptr;
    engine::GameObject* skisHide = nullptr;
    engine::GameObject* pointShowHero = nullptr;
    engine::GameObject* mySkis = nullptr;
    engine::GameObject* RespawnEffect = nullptr;
    std::vector<engine::GameObject*> listObjectHide;
    std::vector<engine::GameObject*> Effect_Character;

    // Costumes.
    HeroRig heroRig = HeroRig::Mira;
    std::vector<HeroCostumes> mHeroCostumes;
    int mHeroNow = 0;
    // Recolours the shared body for a costume index (the factory sets it; the costume objects
    // above carry the props).
    std::function<void(int index)> dressCostume;

    // Moves: only during play. A move refused because another is under way is buffered when
    // `checkMoreMove` is set (the first swipe of a press) and runs when the current one ends.
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    // The hoverboard from stock (a double tap): only in play, off the bonus road, with no board
    // ridden and no flight, with a board in stock; at any other time nothing happens.
    void UseSkis();
    // The first-run guide listens here: a move reports the guide step it completes (0 left,
    // 1 right, 2 jump, 3 roll) when the guide runs and is waiting for that step.
    inline static std::function<void(int step)> guideStepDone;

    // Starts a rise whose height and speed follow the active power-up (or the revive).
    void JumpHero();
    void MoveHero(bool moveLeft);
    // The way back to the last settled lane after a side bump; `timeMore` scales its speed.
    void BackHero(float timeMore);
    // BackHero unless a step back is already under way, freezing lane motion meanwhile.
    void HandleBackHero(float timeMore);
    engine::vec3 GetOldPoint() const { return oldPointBefore; }
    // A downward velocity kick of value x speedGame x numSpeedAct units per second.
    void AddForceHero(float value);
    void RemoveForceHero(bool sleep);
    // Ends a roll; true when the runner then starts falling.
    bool ResetDown(bool addFore, bool checkDown);
    // Gravity back on after an action, with an optional kick; true when a fall starts.
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    // True when ground lies within `heightCheck` below the ray marker, or nothing lies below.
    bool CheckNearGround(float heightCheck);
    // The height of the ground under the runner (0 when none is found).
    float GetGroundNear();
    void SetRigibodyNormal();
    // Settles the runner after a landing.
    void HandleOnTerrain();
    void ReStart();
    void ResetStatus();
    void SetupShowMenu(int indexValue);
    void SetStopGame();
    // Locks the head start under a roof (the camera then rises less, too); runs every physics
    // step of a run, so the lock holds exactly while something is overhead.
    void CheckCeintBlock();
    // The revive jump; 2.1 s later the revive flow (rebornGame) takes over.
    void SetAniRespawn();
    inline static std::function<void()> rebornGame;
    void AutoControlLast();
    void GetCollWhenBack();
    void SetAniFalling();
    void SetAniAfterFall();

    // Animation states and costumes.
    // Plays `clip` as state `typeAni` at numSpeedAni x speedMore + speedAdd, capped at maxSpeed
    // unless it is -1. A missing clip plays nothing and leaves the state unchanged.
    void CallAniNew(const std::string& clip, TypeAniRun typeAni, bool loopAni, float speedMore, float speedAdd, float maxSpeed);
    bool CheckAniRunBasic() const;
    bool CheckAniAllowReturnRun() const;
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    bool CheckAniAllowSkis() const;
    void ReturnRunBasic();
    void SetReturnRunBasic(bool autoReturn);
    void HeroCostume(int mIndex, bool mShowEffect);
    // Plays a menu clip; returns its duration in seconds (0 when the clip is missing).
    float CallAniMenu(const std::string& clip, float speedAni, bool loopAni);
    // Endless chain of idles until the runner's timed calls are cancelled.
    void CallAniIdlesLoop();

    // Power-ups (HeroPowerUps.cpp).
    // The character's attachment code: which setup of a carried model fits this body.
    std::string codeBody = "N01";
    // Starts what a pickup or a run button gives: stocks, coins and foods count, power-ups
    // start (or renew). `pointXItems` is the pickup's x (a flight starts in its lane); `useBuy`
    // marks the run buttons (the head start, the score booster).
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    // Closes every progress panel of that kind (each ends its power-up as it goes).
    void RemoveProgress(TypeItems codeItem);
    void RemoveSkisItem(bool setAni);
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveCableItem(bool setAni);
    void RemoveJumperItem(bool setAni);
    void RemoveXPointItem();
    // The revive's clean-up: the carried models off the runner, the multiplier's doubling back.
    void ResetItemUse();
    // The board took a crash: its panel closes without ending anything twice, the model goes.
    void EndSkisRide();
    void SetAniAddMagnet();
    void SetAniRemoveMagnet();
    void SetAniRemoveSkis();
    void SetAniAddRocket();
    void SetAniAddCable();
    void SetAniAddJumper();
    void SetAniAddBonus();
    void SetAniRemoveJumperRocketCable();
    void CreateEffectItemFly(float speedMore);
    void RemoveEffectItemFly();
    // "x" and the multiplier into the HUD label.
    void UpdateXPoint();
    // Puts the runner in the lane nearest to `pointItems`.
    void SetLaneFollowItem(float pointItems);
    // A jetpack or hoverbike panel still counts: the flight cruises at the top.
    static bool FlightPanelCounting();
    // Hooks for what the around-the-run sequences will start (teleport, bonus road, bonus box):
    // set by the code that owns them; unset, the pickup is only taken.
    inline static std::function<void(TypeItems, float)> startSequence;

    // Contacts and crashes.
    // What a solid contact means for the runner; the geometric split refined by the obstacle's
    // description. Pure: the caller acts on the result.
    TypeCollider ClassifyContact(const engine::Collision& collision, BarrierInformation* barrier) const;
    void ColliderWithBarrier(TypeFalling typeDie);
    void ColliderObjectSlowSpeed();
    void RemoveSpeedSlow();
    void UpdateFarEnemy();
    // The hoverboard absorbs a crash; the clearing of obstacles around the runner comes with the
    // hoverboard itself.
    void RebornSkis();
    void SetBackObjectFollow();
    void ShowBoxSaveMe();
    // The revive offer's message starts here once the revive flow sets it.
    inline static std::function<void()> startShowMessage;
    void ShowPanelCrack();

    // How far the track may carry everything towards the runner this frame, at most `step`:
    // short of `step` only when a barrier met head-on would otherwise pass through the runner
    // before the next physics step sees it. The track calls it with every move it makes.
    float LimitWorldStep(float step);
    // The world box of the runner's body collider.
    engine::Bounds BodyBounds() const;

    // Every crash and stumble, for the run's statistics: the crash kind, and what the runner
    // bumped (an obstacle's kind tag, "wall" for untagged solids, "slower").
    inline static std::function<void(TypeFalling kind)> crashed;
    inline static std::function<void(const std::string& cause)> stumbled;

    // The camera controller on the main camera, or nullptr.
    static CameraController* MainCamera();

    int ExecutionOrder() const override { return 0; }
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    void RunMoveHero();
    void RunJumpHero();
    void RunBackHero();
    void SetDoneMoveLeftRight();
    void SetFallJumpHero();
    void SetDoneBackHero();
    void PlaySideClip(bool left);
    void PlayJumpClip();
    void PlayDownClip();
    void SetColliderHeight(bool down);
    void PlaySound(const std::string& clip);
    void PlayRandomSound(const std::vector<std::string>& sounds);
    bool IsFlying() const;
    engine::vec3 RayOrigin() const;
    int GroundMask() const;
    void SetHeroPosition(const engine::vec3& p);
    // How far of a sideways move of `dx` the runner can make before it meets an obstacle.
    float SweepSideways(float dx) const;
    void WallJump(bool leftWall);

    // How deep a barrier met head-on may come into the body between two physics steps.
    static constexpr float kMaxOverlap = 0.5f;
    float travelSinceCheck_ = 0;
    // What the last contact was, for the stumble it may cause.
    std::string stumbleCause_ = "wall";

    // The rise easing grows per 60 Hz frame of motion, so refresh rate does not change a jump.
    static constexpr float kEasingFrame = 1.0f / 60.0f;
};
