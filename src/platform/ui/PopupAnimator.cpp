/*
 * Plays named clips on a popup by running one tween per track in parallel. SetTrigger looks the
 * clip up and Run replaces whatever was playing; each tween's end reaches TrackDone, and the last
 * one calls Complete, which sets the end state, may hide the object and notifies listeners. A
 * generation number, raised by each Run, tells callbacks of the current clip from those of a
 * replaced one. The canvas group's raycast blocking follows the clip, so a popup that is leaving
 * lets presses through.
 */
#include "platform/ui/PopupAnimator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiClone.h"

namespace engine {

std::map<std::string, PopupAnimator::Clip, std::less<>> PopupAnimator::PopupClips() {
    std::map<std::string, Clip, std::less<>> clips;
    Clip open;
    open.state = "Open";
    open.endState = "Opened";
    open.scale = Track{0.8f, 1.0f, 0.32f, 0, Ease::OutBack};
    open.alpha = Track{0.0f, 1.0f, 0.18f, 0, Ease::OutQuad};
    clips["TriOpen"] = open;

    Clip close;
    // Clips other than TriOpen give no start value, so they continue smoothly from wherever an
    // interrupted clip left the popup.
    close.state = "Close";
    close.endState = "Closed";
    close.scale = Track{std::nullopt, 0.85f, 0.16f, 0, Ease::InQuad};
    close.alpha = Track{std::nullopt, 0.0f, 0.16f, 0, Ease::InQuad};
    close.hideAtEnd = true;
    clips["TriClose"] = close;

    Clip play;
    play.state = "Play";
    play.endState = "Played";
    play.scale = Track{std::nullopt, 1.08f, 0.3f, 0, Ease::InQuad};
    play.alpha = Track{std::nullopt, 0.0f, 0.3f, 0, Ease::InQuad};
    clips["TriPlay"] = play;

    Clip reset;
    reset.state = "Reset";
    reset.endState = "Idle";
    reset.scale = Track{std::nullopt, 1.0f, 0.25f, 0, Ease::OutQuad};
    reset.alpha = Track{std::nullopt, 1.0f, 0.25f, 0, Ease::OutQuad};
    clips["TriReset"] = reset;
    return clips;
}

// Tracks run side by side, so the longest counts: TriOpen has 0.32 and 0.18 and lasts 0.32.
float PopupAnimator::ClipLength(std::string_view trigger) const {
    auto it = clips_.find(trigger);
    if (it == clips_.end()) return 0;
    float length = 0;
    for (const std::optional<Track>* t : {&it->second.scale, &it->second.alpha, &it->second.slideX, &it->second.slideY})
        if (*t) length = std::max(length, (*t)->delay + (*t)->duration);
    return length;
}

// TriPlay counts as hidden because it fades to 0, although its object stays active.
bool PopupAnimator::EndsHidden(const Clip& clip) { return clip.hideAtEnd || (clip.alpha && clip.alpha->to <= 0.001f); }

PopupAnimator::PopupAnimator(std::string playOnEnableTrigger) : playOnEnable(std::move(playOnEnableTrigger)), clips_(PopupClips()), state_("Idle") {}

// A copy starts idle: running tweens, pending triggers and onComplete listeners stay with the
// source, and the resting position is read afresh.
PopupAnimator::PopupAnimator(const PopupAnimator& o)
    : UiBehaviour(o), playOnEnable(o.playOnEnable), unscaledTime(o.unscaledTime), clips_(o.clips_), state_("Idle") {}

PopupAnimator::~PopupAnimator() {
    // The clip's callbacks point at this component.
    for (Tween& t : tweens_) t.Cancel(false);
}

void PopupAnimator::Awake() {
    rest_ = gameObject()->transform()->localPosition();
    restKnown_ = true;
}

CanvasGroup* PopupAnimator::Group() {
    CanvasGroup* g = gameObject()->GetComponent<CanvasGroup>();
    return g ? g : gameObject()->AddComponent<CanvasGroup>();
}

void PopupAnimator::OnEnable() {
    if (!playOnEnable.empty()) SetTrigger(playOnEnable);
}

void PopupAnimator::OnDisable() {
    if (gameObject()->IsDestroyed()) {
        // Going away: stop without completing, listeners may already be gone.
        for (Tween& t : tweens_) t.Cancel(false);
        tweens_.clear();
        running_ = 0;
        runningClip_ = nullptr;
        return;
    }
    // Hidden mid-clip (its page closed around it): settle at the end so the next show starts
    // clean. The close clip's own hide lands here too, after it has completed.
    if (running_ > 0) FinishNow();
}

void PopupAnimator::SetTrigger(std::string_view trigger) {
    auto it = clips_.find(trigger);
    if (it == clips_.end()) {
        pendingTriggers_[std::string(trigger)] = true;
        LOGD("UI") << gameObject()->name() << ": no clip for trigger " << trigger;
        return;
    }
    pendingTriggers_.erase(std::string(trigger));
    // Run keeps the address of the clip, so it must get the map's own entry and not a temporary.
    Run(it->first, it->second);
}

void PopupAnimator::ResetTrigger(std::string_view trigger) { pendingTriggers_.erase(std::string(trigger)); }

bool PopupAnimator::IsTriggerSet(std::string_view trigger) const {
    auto it = pendingTriggers_.find(trigger);
    return it != pendingTriggers_.end() && it->second;
}

void PopupAnimator::Run(const std::string& trigger, const Clip& clip) {
    for (Tween& t : tweens_) t.Cancel(false);
    tweens_.clear();
    ++generation_;
    // A trigger can arrive before Awake; the resting position must be known before a slide moves
    // the object.
    if (!restKnown_) {
        rest_ = gameObject()->transform()->localPosition();
        restKnown_ = true;
    }
    state_ = clip.state;
    runningTrigger_ = trigger;
    // Map entries keep their address when others are added, so this pointer holds until Complete.
    runningClip_ = &clip;
    running_ = 0;
    CanvasGroup* group = Group();
    // A page on its way out (or ending invisible, as the menu after "TriPlay") must not keep
    // swallowing presses meant for what is under it.
    if (!clip.blocksWhileRunning) group->blocksRaycasts = !EndsHidden(clip);

    GameObject* obj = gameObject();
    uint64_t gen = generation_;
    auto start = [&](Tween t, const Track& track, bool isScale = false) {
        if (track.from) {
            if (isScale) t.From(vec3(*track.from, *track.from, 1));
            else t.From(*track.from);
        }
        t.Delay(track.delay).SetEase(track.ease).Unscaled(unscaledTime).OnComplete([this, gen] { TrackDone(gen); });
        tweens_.push_back(t);
        ++running_;
    };
    if (clip.scale) start(Tweens::Scale(obj, clip.scale->to, clip.scale->duration), *clip.scale, true);
    if (clip.alpha) start(Tweens::Fade(obj, clip.alpha->to, clip.alpha->duration), *clip.alpha);
    if (clip.slideX) {
        Track tr = *clip.slideX;
        // Slides are offsets from rest: with rest_.x at 100, a start of -50 becomes 50.
        if (tr.from) tr.from = rest_.x + *tr.from;
        start(Tweens::MoveLocalX(obj, rest_.x + tr.to, tr.duration), tr);
    }
    if (clip.slideY) {
        Track tr = *clip.slideY;
        if (tr.from) tr.from = rest_.y + *tr.from;
        start(Tweens::MoveLocalY(obj, rest_.y + tr.to, tr.duration), tr);
    }
    // A clip without tracks has no tween to end it, so it completes at once.
    if (running_ == 0) Complete();
}

void PopupAnimator::TrackDone(uint64_t gen) {
    if (gen != generation_ || running_ <= 0) return;
    // For TriOpen the count goes from 2 to 1 when the fade ends at 0.18 and to 0 when the scale
    // ends at 0.32.
    if (--running_ == 0) Complete();
}

void PopupAnimator::FinishNow() {
    uint64_t gen = generation_;
    std::vector<Tween> tweens;
    // Completing the last tween clears tweens_, and a listener may refill it, so the loop runs
    // over its own list.
    tweens.swap(tweens_);
    for (Tween& t : tweens) {
        if (gen != generation_) break;  // a completion started another clip
        t.Cancel(true);
    }
}

void PopupAnimator::Complete() {
    const Clip* clip = runningClip_;
    std::string trigger = runningTrigger_;
    // Cleared before the object is hidden: OnDisable would otherwise see a running clip and try to
    // finish it again.
    running_ = 0;
    runningClip_ = nullptr;
    tweens_.clear();
    if (!clip) return;
    state_ = clip->endState;
    Group()->blocksRaycasts = !EndsHidden(*clip);
    uint64_t gen = generation_;
    if (clip->hideAtEnd) {
        // Back to the resting look while hidden, so showing it again starts from a clean state.
        gameObject()->SetActive(false);
        Group()->alpha = 1;
        Group()->blocksRaycasts = true;
        gameObject()->transform()->SetLocalScale(vec3(1.0f));
        if (clip->slideX || clip->slideY) gameObject()->transform()->SetLocalPosition(rest_);
    }
    // If hiding the object led to another clip being started, the generation has moved on and this
    // ending is not reported.
    if (gen == generation_) onComplete.Invoke(trigger);
}

Component* PopupAnimator::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

} // namespace engine
