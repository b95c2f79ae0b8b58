#pragma once
// The playback engine shared by the clip player and the animator: a set of clip states, the
// binding of their tracks to objects below a root, time and fade stepping with event
// collection, and the weighted blend written onto the objects. It knows nothing of frames or
// components; its owners decide when it runs and where events go.
//
// Blending: each transform channel (position, rotation, scale component) takes the weighted
// mean of the states that animate it. When their weights add up to less than one (a
// cross-fade towards a clip that leaves the channel alone) the rest is filled with the pose
// the object had when it was first bound, so nothing is left stranded mid-motion. Channels no
// playing state animates are never written.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimatedProperties.h"
#include "platform/anim/AnimationState.h"

namespace engine {

class Transform;

class ClipMixer {
public:
    struct FiredEvent {
        AnimationEvent event;
        std::string stateName;
    };

    explicit ClipMixer(Transform* root = nullptr) : root_(root) {}
    void SetRoot(Transform* root);
    Transform* root() const { return root_; }

    // Adds a state for `clip` under `name` (the clip's own name when empty); a state of the
    // same name is replaced. Returns nullptr for a null clip.
    AnimationState* AddClip(AnimationClipPtr clip, std::string name = {});
    bool RemoveClip(std::string_view name);
    AnimationState* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // From the start at full weight; every other state stops.
    void Play(AnimationState& s);
    // Fades `s` in (from the start when it was not playing) and every other state out over
    // `seconds`; 0 or less plays at once.
    void CrossFade(AnimationState& s, float seconds);
    void Stop(AnimationState& s);
    void StopAll();
    bool AnyPlaying() const;

    // Moves playing states on by `dt` seconds (times their speeds), steps fades, ends
    // play-once states that reached their end and collects the events passed on the way.
    void Advance(float dt);
    // Writes the blended pose of the playing states (and of those that ended in the last
    // Advance, at their end pose) onto the bound objects.
    void Apply();
    // The events collected since the last call, in the order they were passed.
    std::vector<FiredEvent> TakeEvents();

    // Forgets every object binding; the next Apply looks the paths up again.
    void Rebind();
    // The object a track path resolves to below the root ("" is the root itself).
    Transform* Resolve(const std::string& path) const;

    // A pass that spans more loops than this (a huge step) fires the events of the last ones.
    static constexpr int kMaxEventPasses = 64;

private:
    struct Channel {
        Transform* target = nullptr;
        vec3 restPosition{0.0f};
        quat restRotation{1, 0, 0, 0};
        vec3 restEuler{0.0f};
        vec3 restScale{1.0f};
        vec3 pos{0.0f}, posW{0.0f};
        vec4 rot{0.0f};
        float rotW = 0;
        quat rotRef{1, 0, 0, 0};
        vec3 scale{0.0f}, scaleW{0.0f};
        // Touched by a state this pass, even at weight 0 (a fade that just ended writes rest).
        bool posT[3] = {false, false, false};
        bool scaleT[3] = {false, false, false};
        bool rotT = false;
    };
    struct FloatChannel {
        AnimatedProperties::Setter setter;
        float value = 0, weight = 0;
    };
    struct StateBinding {
        bool bound = false;
        std::vector<int> tracks;  // channel per transform track, -1 when the path is missing
        std::vector<int> floats;  // float channel per float track, -1 when unbound
    };
    struct Rest {
        vec3 position, scale;
        quat rotation;
    };

    void Bind(AnimationState& s, StateBinding& b);
    int ChannelFor(Transform* t);
    void CollectEvents(AnimationState& s, double prev, double now, bool inclusiveStart);
    void Disable(AnimationState& s);

    Transform* root_;
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<StateBinding> bindings_;  // parallel to states_
    std::vector<Channel> channels_;
    std::vector<FloatChannel> floatChannels_;
    // First-seen poses survive rebinding, so a rebind mid-motion keeps the true rest pose.
    std::unordered_map<const Transform*, Rest> rest_;
    std::vector<std::pair<double, FiredEvent>> pending_;
    std::vector<FiredEvent> fired_;
};

} // namespace engine
