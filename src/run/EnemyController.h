#pragma once
// The chaser running behind the runner. It records the runner's position and state every physics
// step and replays them `timeDelayFollow` steps later, so it changes lane and jumps just after the
// runner. Its depth follows the chaser level in Modules::distanceEnemy (2 far and hidden, 1 near,
// 0 caught): it reacts to every change others make and never changes the level itself. On a
// crash it plays its catch or stun clip once. While it is near during a run it raises the
// warning view (Modules::panelViewEnemy), so the player sees the danger behind.
// Seen from the run camera it is nearer than the runner, so it looks bigger and everything it
// does sweeps across more of the screen: its copies of the runner's jumps rise only a part of
// the runner's height (jumpFollowScale), so it never hides the runner or the track ahead, and
// at the start of a run it runs up from behind the camera rather than appearing at its place.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"
#include "platform/core/RingQueue.h"
#include "run/StatusHero.h"

namespace engine {
class AnimationPlayer;
}
class HeroController;

class EnemyController : public engine::Component {
public:
    engine::AnimationPlayer* aniEnemy = nullptr;
    std::string aniRun, aniJump, aniFall, aniAttack, aniIdleStart;
    std::vector<std::string> aniStan;
    float numEditSpeed = 0.75f;
    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    engine::vec3 detalPoint{0.0f};
    int timeDelayFollow = 10;
    bool playAudio = true;
    engine::RingQueue<engine::vec3> stepHero;
    engine::RingQueue<StatusHero> aniHero;
    int speedMoveNearFar = 15;
    float pointZNear = -4;
    float pointZFar = -30;
    float pointX = 0;
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;
    HeroController* myHero = nullptr;
    engine::vec3 pointNewEnemy{0.0f};
    float speedMove = 1;
    float pointFinalMove = 1;
    int sightCheckMove = 1;
    // The part of the runner's rise above its take-off height that the chaser's copy of a jump
    // climbs (1 copies the jump whole).
    float jumpFollowScale = 1;

    // At play and after a revive: empties the record and places the chaser by the level. A near
    // chaser that stands behind its near point (walked in from behind the camera) keeps its
    // depth and runs the rest of the way in.
    void ReStart(bool firstStart);
    // Places the chaser at once at the depth of the current level (x = pointX when asked).
    void SetNearFarPoint(bool newPointX);
    // Shows the model, except on the bonus road.
    void ShowMesh();
    void HideMesh();
    // Plays a menu clip; returns its duration in seconds (0 when the clip is missing).
    float CallAniMenu(const std::string& aniClip, float speedAni);
    void CallAniNew(const std::string& aniClip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd, float maxSpeed);
    void PlayAnimation();
    void ReturnRunBasic();
    void MoveNearFarFollow();
    void RunMoveNearFarFollow();
    bool IsMeshShown() const { return meshShown_; }

    // After the runner, so it reads the runner's state of this frame.
    int ExecutionOrder() const override { return 10; }
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool IsStill() const;
    HeroController* Hero();
    void UpdateViewEnemy();

    bool meshShown_ = true;
    bool viewShown_ = false;
    bool hopping_ = false;  // replaying a jump of the runner
    float hopBase_ = 0;     // the chaser's height where that jump took off
};
