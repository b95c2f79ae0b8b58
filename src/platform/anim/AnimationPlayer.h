#pragma once
// The clip player a character or prop carries: named clip states played one at a time (or
// cross-faded), each with its own speed and wrap mode, applied to the objects below this one
// whose names the clips' tracks use. The world's animation phase advances it once a frame;
// clip events reach callbacks, named listeners and AnimationEventReceiver components here.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipMixer.h"
#include "platform/core/Component.h"

namespace engine {

enum class AnimationUpdateMode {
    Normal,        // scaled time: stands still while the game is paused
    UnscaledTime,  // real time: runs on at time scale 0 (the resume countdown)
};

class AnimationPlayer : public Component, public AnimationClient {
public:
    AnimationPlayer() = default;
    ~AnimationPlayer() override;

    // The clip played each time the player is enabled, when playAutomatically is set.
    AnimationClipPtr clip;
    bool playAutomatically = true;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;

    // Adds (or replaces) a state named `name` (the clip's name when empty).
    AnimationState* AddClip(AnimationClipPtr clip, std::string name = {});
    void RemoveClip(std::string_view name);
    // The state of that name, or nullptr.
    AnimationState* GetState(std::string_view name) const { return mixer_.Find(name); }
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    bool HasClip(std::string_view name) const { return GetState(name) != nullptr; }
    int GetClipCount() const { return static_cast<int>(mixer_.states().size()); }
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return mixer_.states(); }

    // Plays the state from its start, stopping every other one. An unknown name is logged
    // and nothing changes; the result says whether it played.
    bool Play(std::string_view name);
    // Plays the default clip (or the first state).
    bool Play();
    // Fades to the state over `fadeLength` seconds (from its start when it was not playing).
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const { return mixer_.AnyPlaying(); }
    // The state of that name reached its end (play-once or clamped), false when unknown.
    bool HasFinished(std::string_view name) const;
    // The full-weight state, or the one fading in; nullptr when none plays.
    AnimationState* CurrentState() const;

    // Writes the current pose at once, without moving time (after Play outside the frame).
    void Sample();
    // Advances by `dt` seconds and applies; the animation phase calls this every frame.
    void Step(float dt);
    // Looks every track's object up again (after the body below was rebuilt).
    void Rebind() { mixer_.Rebind(); }

    // Runs `fn` whenever an event of this name fires (beside any receivers on the object).
    int AddEventListener(std::string functionName, std::function<void(const AnimationEvent&)> fn);
    void RemoveEventListener(int id);

    ClipMixer& mixer() { return mixer_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void StepAnimation(const Time& time) override;

private:
    void Dispatch(const std::vector<ClipMixer::FiredEvent>& events);

    ClipMixer mixer_;
    AnimationRegistration registration_;
    struct Listener {
        int id;
        std::string name;
        std::function<void(const AnimationEvent&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

// Delivers one fired event on `target`: its callback, the matching listeners, then every
// AnimationEventReceiver component of the object.
void DeliverAnimationEvent(GameObject& target, const AnimationEvent& e,
                           const std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>>& listeners);

} // namespace engine
