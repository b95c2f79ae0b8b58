/*
 * Plays named clips on an object through a mixer and passes on the events they fire. Enabling the
 * component registers it with its world, and disabling it clears that registration. Each step
 * advances the mixer, applies the pose and only then dispatches events, so event code sees the
 * objects in their new pose. Starting or fading to an unknown name logs a warning and returns
 * false.
 */
#include "platform/anim/AnimationPlayer.h"

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void DeliverAnimationEvent(GameObject& target, const AnimationEvent& e,
                           const std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>>& listeners) {
    if (e.callback) e.callback();
    for (const auto& [name, fn] : listeners)
        if (name == e.functionName && fn) fn(e);
    // An event without a name stops here: its callback has run, but receivers are not told.
    if (e.functionName.empty()) return;
    for (const auto& c : target.components())
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get()))
            if (c->enabled()) r->OnAnimationEvent(e);
}

AnimationPlayer::~AnimationPlayer() { registration_.Clear(); }

AnimationState* AnimationPlayer::AddClip(AnimationClipPtr c, std::string name) {
    if (!c) {
        LOGW("Animation") << "no clip to add as '" << name << "'";
        return nullptr;
    }
    return mixer_.AddClip(std::move(c), std::move(name));
}

void AnimationPlayer::RemoveClip(std::string_view name) { mixer_.RemoveClip(name); }

bool AnimationPlayer::Play(std::string_view name) {
    AnimationState* s = mixer_.Find(name);
    if (!s) {
        LOGW("Animation") << (gameObject() ? gameObject()->name() : std::string()) << ": no clip '" << name << "' to play";
        return false;
    }
    mixer_.Play(*s);
    return true;
}

bool AnimationPlayer::Play() {
    // The default clip is added to the mixer on first use. Without a default, the mixer's first
    // state plays; with no states either, the result is false.
    if (clip) {
        if (!mixer_.Find(clip->name)) mixer_.AddClip(clip);
        return Play(clip->name);
    }
    if (mixer_.states().empty()) return false;
    mixer_.Play(*mixer_.states().front());
    return true;
}

bool AnimationPlayer::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* s = mixer_.Find(name);
    if (!s) {
        LOGW("Animation") << (gameObject() ? gameObject()->name() : std::string()) << ": no clip '" << name << "' to fade to";
        return false;
    }
    mixer_.CrossFade(*s, fadeLength);
    return true;
}

void AnimationPlayer::Stop() { mixer_.StopAll(); }

void AnimationPlayer::Stop(std::string_view name) {
    if (AnimationState* s = mixer_.Find(name)) mixer_.Stop(*s);
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    AnimationState* s = mixer_.Find(name);
    return s && s->enabled();
}

// An unknown name reads as not finished, so code waiting for the end must use a clip that was
// added.
bool AnimationPlayer::HasFinished(std::string_view name) const {
    AnimationState* s = mixer_.Find(name);
    return s && s->HasFinished();
}

AnimationState* AnimationPlayer::CurrentState() const {
    AnimationState* best = nullptr;
    for (const auto& s : mixer_.states()) {
        // States on their way out are skipped, so during a cross-fade the incoming clip is
        // reported even while its weight is still low. On equal weights the earlier state wins;
        // with none left the result is nullptr.
        if (!s->enabled() || s->fadingOut()) continue;
        if (!best || s->weight() > best->weight()) best = s.get();
    }
    return best;
}

// Applies the states as they stand, without moving time or dispatching events.
void AnimationPlayer::Sample() { mixer_.Apply(); }

void AnimationPlayer::Step(float dt) {
    // Lets a step work even when Awake has not set the root yet.
    if (!mixer_.root() && gameObject()) mixer_.SetRoot(transform());
    mixer_.Advance(dt);
    mixer_.Apply();
    // The events move into a local list first, so code they call may start or stop clips without
    // changing the list being walked.
    auto events = mixer_.TakeEvents();
    if (!events.empty()) Dispatch(events);
}

int AnimationPlayer::AddEventListener(std::string functionName, std::function<void(const AnimationEvent&)> fn) {
    // Ids only count up, so removing a listener does not free its id for another.
    int id = nextListener_++;
    listeners_.push_back({id, std::move(functionName), std::move(fn)});
    return id;
}

void AnimationPlayer::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void AnimationPlayer::Dispatch(const std::vector<ClipMixer::FiredEvent>& events) {
    // Works on a copy, so a listener may add or remove listeners while events run. Such changes
    // take effect from the next dispatch: one removed midway still hears the rest of this batch.
    std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> listeners;
    for (const Listener& l : listeners_) listeners.emplace_back(l.name, l.fn);
    for (const auto& fired : events) DeliverAnimationEvent(*gameObject(), fired.event, listeners);
}

void AnimationPlayer::Awake() { mixer_.SetRoot(transform()); }

void AnimationPlayer::OnEnable() {
    registration_.Set(world(), this);
    // Every showing of the object starts the default clip over, as a popup's effect expects.
    if (playAutomatically && clip) Play();
}

void AnimationPlayer::OnDisable() { registration_.Clear(); }

void AnimationPlayer::StepAnimation(const Time& time) {
    // Every mode other than UnscaledTime follows deltaTime.
    Step(updateMode == AnimationUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

} // namespace engine
