#pragma once
// The playback state of one clip inside a player: its playhead, speed, wrap mode and blend
// weight. The playhead is kept unwrapped (a loop's time keeps growing) so events can tell
// each pass apart; LocalTime() is the position inside the clip.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/AnimationClip.h"

namespace engine {

class AnimationState {
public:
    AnimationState(std::string name, AnimationClipPtr clip) : name_(std::move(name)), clip_(std::move(clip)) {
        if (clip_) wrapMode = clip_->wrapMode;
    }

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    const AnimationClipPtr& clipPtr() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0.0f; }

    float speed = 1;
    WrapMode wrapMode = WrapMode::Once;

    // Seconds since the state started (unwrapped).
    float time() const { return static_cast<float>(time_); }
    void SetTime(float t) {
        time_ = t;
        finished_ = false;
        fresh_ = true;
    }
    // time / length: 0..1 over the first pass, above 1 for later passes of a loop.
    float normalizedTime() const { return length() > 0 ? static_cast<float>(time_ / length()) : 1.0f; }
    void SetNormalizedTime(float n) { SetTime(n * length()); }
    // Position inside the clip after wrapping, in seconds.
    float LocalTime() const;

    float weight() const { return weight_; }
    void SetWeight(float w) { weight_ = w; }
    bool enabled() const { return enabled_; }
    bool fadingOut() const { return fadeTarget_ <= 0.0f && fadeSpeed_ > 0.0f; }
    // A play-once clip that reached its end, or a clamped one holding its last pose.
    bool HasFinished() const { return finished_; }

private:
    friend class ClipMixer;
    std::string name_;
    AnimationClipPtr clip_;
    double time_ = 0;
    float weight_ = 0;
    float fadeTarget_ = 1;
    float fadeSpeed_ = 0;  // weight per second; 0 when not fading
    bool enabled_ = false;
    bool finished_ = false;
    bool fresh_ = true;          // events at the start time still to fire
    bool sampleFinal_ = false;   // ended this step: sampled once more at its end pose
};

inline float AnimationState::LocalTime() const {
    double len = length();
    if (len <= 0) return 0;
    switch (wrapMode) {
    case WrapMode::Loop: {
        double t = std::fmod(time_, len);
        if (t < 0) t += len;
        return static_cast<float>(t);
    }
    case WrapMode::PingPong: {
        double t = std::fmod(time_, 2 * len);
        if (t < 0) t += 2 * len;
        return static_cast<float>(t > len ? 2 * len - t : t);
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    return static_cast<float>(std::clamp(time_, 0.0, len));
}

} // namespace engine
