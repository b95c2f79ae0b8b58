#pragma once
// The built-in player: the attract mode of the window and the player of headless runs. During a
// run it reads the live segments ahead, jumps fences, rolls under gantries, changes lane away
// from trains and towards coins, and presses the same arrow keys a player would. Around runs it
// starts the next one from the menu, taps through the pages after a run and closes popups. It
// plays the game only through input and button presses, never by changing the game's state.
//
// Its skill (0 to 1) makes it a worse player as it falls: it presses late (a reaction delay),
// sees trains later (a shorter look-ahead), now and then misjudges an obstacle (jumps a gantry,
// rolls at a fence, stays in front of a train), sometimes changes lane on a whim and now and then
// swipes into the side of a train alongside. Every such
// draw comes from the game's seeded random source, so a seed replays the same run; at skill 1
// the player never draws at all and plays exactly as it always has.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class AutoPlayer : public engine::Component {
public:
    // Seconds a page stays before the player taps on.
    float pageDelay = 1.0f;
    // Seconds the menu stays before the next run starts.
    float menuDelay = 0.6f;

    // What it answers at a revive offer: the key button, the advert button, or "No thanks" (the
    // default), pressed on the frame the offer opens. An answer that does not revive (keys short,
    // no advert) is given once; the offer then runs its course.
    enum class ReviveChoice { Decline, Keys, Ad };
    ReviveChoice reviveChoice = ReviveChoice::Decline;
    // The choice by its name ("keys", "ad", "decline"); false, leaving it, for any other.
    static bool ParseReviveChoice(const std::string& name, ReviveChoice& out);

    // 0 to 1; out-of-range values are clamped. 1 (the default) never errs.
    void SetSkill(float skill);
    float skill() const { return skill_; }

    // What a skill means, worked out once when it is set.
    struct Flaws {
        float reactionSeconds = 0;  // mean delay between seeing and pressing
        float lookAheadSeconds = 1; // how soon a train ahead is seen as a danger
        float misjudgeChance = 0;   // per obstacle met
        float whimPerSecond = 0;    // stray lane changes
        float sideBumpPerSecond = 0; // swipes into a train alongside, while one is there
    };
    static Flaws FlawsFor(float skill);

    int ExecutionOrder() const override { return -100; }
    void Update() override;
    // The revive offer opens in the frame's timed calls: answered after them, on the same frame.
    void LateUpdate() override;

private:
    void Press(int key);
    void Play();
    bool Pages();

    // Presses `key` now at full skill, or after a reaction delay.
    void Decide(int key);
    // Whether the obstacle `what` is misjudged; drawn once per obstacle.
    bool Misjudged(const engine::GameObject* what);

    float skill_ = 1;
    Flaws flaws_;
    int pendingKey_ = -1;
    float pendingDelay_ = 0;
    const engine::GameObject* judged_ = nullptr;
    bool judgedWrong_ = false;
    // The fence or gantry the jump or roll under way was started for, and seconds since the
    // last jump or roll was pressed.
    const engine::GameObject* actionFor_ = nullptr;
    float actionAge_ = 0;
    int heldKey_ = -1;
    float pageTimer_ = 0;
    float menuTimer_ = 0;
    bool wasOver_ = false;
    bool offerAnswered_ = false;  // the offer now open was already answered
};
