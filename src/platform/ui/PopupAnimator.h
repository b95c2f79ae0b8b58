#pragma once
// The open, close, play and reset animations of pages and popups, started by the trigger names
// "TriOpen", "TriClose", "TriPlay" and "TriReset". Each trigger runs a clip: a scale, a fade
// (through the object's canvas group) and a slide from its resting place, each with its
// duration and ease, in unscaled time so popups also animate over a paused game. While a clip
// runs the state is named after it ("Open", "Close", "Play", "Reset"); when it ends the state
// becomes its end state ("Opened", "Closed", "Played", "Idle") and onComplete reports the
// trigger. The close clip hides the object at its end. By default showing the object plays
// "TriOpen", as a popup's animator starts in its opening state.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Ease.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class CanvasGroup;

class PopupAnimator : public UiBehaviour {
public:
    struct Track {
        std::optional<float> from;  // none: from the current value
        float to = 1;
        float duration = 0.25f;
        float delay = 0;
        Ease ease = Ease::OutQuad;
    };
    struct Clip {
        std::string state, endState;
        std::optional<Track> scale, alpha;
        std::optional<Track> slideX, slideY;  // offsets from the resting local position
        bool hideAtEnd = false;
        bool blocksWhileRunning = false;  // keep taking the pointer while it runs
    };

    // The shared popup look: open pops from 0.8 with an overshoot and fades in; close fades
    // and shrinks, then hides; play fades the page away; reset brings it back.
    static std::map<std::string, Clip, std::less<>> PopupClips();

    void SetClip(std::string trigger, Clip clip) { clips_[std::move(trigger)] = std::move(clip); }
    bool HasClip(std::string_view trigger) const { return clips_.find(trigger) != clips_.end(); }
    // Seconds the trigger's clip runs (its longest track with its delay); 0 without a clip.
    float ClipLength(std::string_view trigger) const;

    // Starts the trigger's clip at once (a running clip stops where it is). A trigger with no
    // clip is remembered until reset, as an animator keeps an unused trigger set.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;
    const std::string& currentState() const { return state_; }
    bool IsName(std::string_view state) const { return state_ == state; }
    bool IsPlaying() const { return running_ > 0; }
    // Ends the running clip at once at its end values (its completion still fires).
    void FinishNow();

    // The trigger whose clip ended.
    UiEvent<const std::string&> onComplete;
    std::string playOnEnable;
    bool unscaledTime = true;

    // `playOnEnable` is the trigger fired whenever the object is shown ("" for none).
    explicit PopupAnimator(std::string playOnEnable = "TriOpen");
    PopupAnimator(const PopupAnimator& o);
    ~PopupAnimator() override;
    Component* CloneInto(GameObject& copy) const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool EndsHidden(const Clip& clip);
    void Run(const std::string& trigger, const Clip& clip);
    void TrackDone(uint64_t generation);
    void Complete();
    CanvasGroup* Group();

    std::map<std::string, Clip, std::less<>> clips_;
    std::map<std::string, bool, std::less<>> pendingTriggers_;
    std::string state_;
    std::string runningTrigger_;
    const Clip* runningClip_ = nullptr;
    int running_ = 0;
    uint64_t generation_ = 0;
    vec3 rest_{0.0f};
    bool restKnown_ = false;
    std::vector<Tween> tweens_;
};

} // namespace engine
