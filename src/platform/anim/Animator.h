#pragma once
// A small state machine over clips: named states, each playing a clip (a character move, a
// camera move, a popup's scale and fade), and transitions taken when a trigger is set or when
// the current clip reaches a point (its end by default). The camera waits for its menu-to-run
// state, popups open and close on "TriOpen"/"TriClose", and clip events call named
// operations on listeners. Runs in scaled time, or in real time for what must move while the
// game is paused.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationPlayer.h"

namespace engine {

struct AnimatorTransition {
    std::string from;              // the state it leaves; "" leaves any state
    std::string to;
    std::string trigger;           // "" needs no trigger
    bool hasExitTime = false;      // also wait for the clip to reach exitTime
    float exitTime = 1;            // normalised time of the current pass
    float duration = 0;            // cross-fade seconds
    bool canTransitionToSelf = false;  // for "" sources: may restart the state it is in
};

class Animator : public Component, public AnimationClient {
public:
    Animator() = default;
    ~Animator() override;

    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;
    // Re-enabling restarts the default state with no triggers set (as a fresh showing).
    bool resetOnEnable = true;
    // Playback rate of every state, on top of each state's own: a clip plays faster without its
    // keys changing.
    float speed = 1;

    // A state plays `clip` (nullptr: an empty state of length 0) with its wrap mode unless
    // one is given. The first state added is the default one.
    void AddState(const std::string& name, AnimationClipPtr clip, float speed = 1);
    void AddState(const std::string& name, AnimationClipPtr clip, WrapMode wrap, float speed = 1);
    void SetDefaultState(const std::string& name) { defaultState_ = name; }
    void AddTransition(AnimatorTransition t);
    // Shorthands: on a trigger from a state (or any), and when a state's clip ends.
    void AddTriggerTransition(const std::string& from, const std::string& trigger, const std::string& to, float duration = 0);
    void AddExitTransition(const std::string& from, const std::string& to, float duration = 0);

    // Stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Jumps to a state at once, at a normalised time; an unknown name is logged.
    bool Play(std::string_view state, float normalizedTime = 0);
    bool IsName(std::string_view state) const { return current_ == state; }
    const std::string& GetCurrentStateName() const { return current_; }
    // Normalised time of the current state (0..1 on its first pass; 1 for an empty state).
    float GetCurrentNormalizedTime() const;
    bool IsInTransition() const;
    bool HasState(std::string_view name) const;
    // Seconds one pass of the state's clip takes at speed 1 (0 for an unknown or empty state).
    float StateLength(std::string_view name) const;

    // Runs `fn` whenever a clip event of this name fires (besides receivers on the object).
    int AddEventListener(std::string functionName, std::function<void(const AnimationEvent&)> fn);
    void RemoveEventListener(int id);

    // One update by `dt` seconds: pending triggers, time, end-of-clip transitions, pose.
    void Step(float dt);
    void Rebind() { mixer_.Rebind(); }
    ClipMixer& mixer() { return mixer_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void StepAnimation(const Time& time) override;

private:
    struct StateDef {
        std::string name;
        AnimationClipPtr clip;
        float speed = 1;
        bool hasWrap = false;
        WrapMode wrap = WrapMode::Once;
    };
    const StateDef* FindDef(std::string_view name) const;
    void Enter(const std::string& name, float fade, float normalizedTime);
    bool TakeTransition();
    void Dispatch(const std::vector<ClipMixer::FiredEvent>& events);

    ClipMixer mixer_;
    AnimationRegistration registration_;
    std::vector<StateDef> states_;
    std::vector<AnimatorTransition> transitions_;
    std::set<std::string, std::less<>> triggers_;
    std::string defaultState_;
    std::string current_;
    struct Listener {
        int id;
        std::string name;
        std::function<void(const AnimationEvent&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

} // namespace engine
