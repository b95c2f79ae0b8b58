/*
 * Chooses which clip state the mixer plays, moving between states on triggers and exit times.
 * StepAnimation scales the frame time and calls Step, which takes a transition, advances the
 * mixer, looks for another transition, writes the pose and then delivers the events. Play and the
 * transitions both go through Enter, which sets current_ and starts the mixer state of the same
 * name.
 */
#include "platform/anim/Animator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

// Unregisters before any member is destroyed; registration_'s own destructor would run only after
// the states and listeners are gone.
Animator::~Animator() { registration_.Clear(); }

void Animator::AddState(const std::string& name, AnimationClipPtr clip, float speed) {
    StateDef def{name, clip, speed};
    for (StateDef& d : states_)
        if (d.name == name) {
            d = def;
            if (clip) mixer_.AddClip(clip, name);
            return;
        }
    states_.push_back(def);
    if (clip) mixer_.AddClip(clip, name);
    if (defaultState_.empty()) defaultState_ = name;
}

// The shorter overload stores a definition with no wrap override, so the override has to be set
// after it.
void Animator::AddState(const std::string& name, AnimationClipPtr clip, WrapMode wrap, float speed) {
    AddState(name, std::move(clip), speed);
    for (StateDef& d : states_)
        if (d.name == name) {
            d.hasWrap = true;
            d.wrap = wrap;
        }
}

void Animator::AddTransition(AnimatorTransition t) {
    if (!FindDef(t.to)) LOGW("Animator") << "transition to unknown state '" << t.to << "'";
    transitions_.push_back(std::move(t));
}

void Animator::AddTriggerTransition(const std::string& from, const std::string& trigger, const std::string& to, float duration) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.trigger = trigger;
    t.duration = duration;
    AddTransition(std::move(t));
}

void Animator::AddExitTransition(const std::string& from, const std::string& to, float duration) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.hasExitTime = true;
    t.exitTime = 1;
    t.duration = duration;
    AddTransition(std::move(t));
}

void Animator::SetTrigger(std::string_view name) { triggers_.emplace(name); }

void Animator::ResetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

// The pointer goes into states_, so it holds only until the next AddState.
const Animator::StateDef* Animator::FindDef(std::string_view name) const {
    for (const StateDef& d : states_)
        if (d.name == name) return &d;
    return nullptr;
}

bool Animator::HasState(std::string_view name) const { return FindDef(name) != nullptr; }

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!FindDef(state)) {
        LOGW("Animator") << (gameObject() ? gameObject()->name() : std::string()) << ": no state '" << state << "'";
        return false;
    }
    Enter(std::string(state), 0, normalizedTime);
    return true;
}

void Animator::Enter(const std::string& name, float fade, float normalizedTime) {
    const StateDef* def = FindDef(name);
    if (!def) return;
    current_ = name;
    if (!def->clip) {
        // The pose written so far stays; nothing drives the objects in an empty state.
        mixer_.StopAll();
        return;
    }
    AnimationState* s = mixer_.Find(name);
    if (!s) s = mixer_.AddClip(def->clip, name);
    s->speed = def->speed;
    s->wrapMode = def->hasWrap ? def->wrap : def->clip->wrapMode;
    // Must be read before the mixer call below, which enables the state and ends its fade-out. A
    // state caught fading out starts over, while one playing normally keeps its playhead through a
    // cross-fade.
    bool restart = !s->enabled() || s->fadingOut();
    if (fade > 0)
        mixer_.CrossFade(*s, fade);
    else
        mixer_.Play(*s);
    if (restart || fade <= 0) s->SetNormalizedTime(normalizedTime);
}

float Animator::GetCurrentNormalizedTime() const {
    const StateDef* def = FindDef(current_);
    if (!def || !def->clip) return 1;
    AnimationState* s = mixer_.Find(current_);
    if (!s) return 1;
    // A play-once clip run backwards ends at time 0; reporting 1 lets its exit transitions fire as
    // they do after a forward run.
    if (s->HasFinished() && s->wrapMode == WrapMode::Once) return 1;
    return s->normalizedTime();
}

bool Animator::IsInTransition() const {
    for (const auto& s : mixer_.states())
        if (s->enabled() && s->fadingOut()) return true;
    return false;
}

bool Animator::TakeTransition() {
    if (current_.empty()) return false;
    float nt = GetCurrentNormalizedTime();
    // Transitions from any state are checked before those of the current one.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : transitions_) {
            bool fromAny = t.from.empty();
            if ((pass == 0) != fromAny) continue;
            if (!fromAny && t.from != current_) continue;
            if (fromAny && t.to == current_ && !t.canTransitionToSelf) continue;
            if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) continue;
            // A loop's time is not wrapped, so 1.2 still satisfies an exit time of 1. A trigger
            // that is set but waiting here stays set for a later step.
            if (t.hasExitTime && nt < t.exitTime) continue;
            if (t.trigger.empty() && !t.hasExitTime) continue;  // would fire every frame
            if (!t.trigger.empty()) ResetTrigger(t.trigger);
            Enter(t.to, t.duration, 0);
            return true;
        }
    }
    return false;
}

void Animator::Step(float dt) {
    if (!mixer_.root() && gameObject()) mixer_.SetRoot(transform());
    if (current_.empty() && !defaultState_.empty()) Enter(defaultState_, 0, 0);
    // Taken before time moves, so a trigger set since the last step gets this step's dt in its new
    // state.
    TakeTransition();
    mixer_.Advance(dt);
    // Catches a clip that reached its exit time in this very step, so the next state can be posed
    // in the same frame.
    TakeTransition();
    mixer_.Apply();
    auto events = mixer_.TakeEvents();
    if (!events.empty()) Dispatch(events);
}

int Animator::AddEventListener(std::string functionName, std::function<void(const AnimationEvent&)> fn) {
    int id = nextListener_++;
    listeners_.push_back({id, std::move(functionName), std::move(fn)});
    return id;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Animator::Dispatch(const std::vector<ClipMixer::FiredEvent>& events) {
    // Works on a copy, so a callback may add or remove listeners; the change counts from the next
    // batch.
    std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> listeners;
    for (const Listener& l : listeners_) listeners.emplace_back(l.name, l.fn);
    for (const auto& fired : events) DeliverAnimationEvent(*gameObject(), fired.event, listeners);
}

void Animator::Awake() { mixer_.SetRoot(transform()); }

void Animator::OnEnable() {
    registration_.Set(world(), this);
    // With resetOnEnable off, a player that already has a state carries on from where it was.
    if (resetOnEnable || current_.empty()) {
        triggers_.clear();
        current_.clear();
        if (!defaultState_.empty()) Enter(defaultState_, 0, 0);
    }
}

void Animator::OnDisable() { registration_.Clear(); }

void Animator::StepAnimation(const Time& time) {
    // speed scales the whole step, fades included: at speed 2 a 0.3 second cross-fade takes 0.15
    // seconds.
    Step((updateMode == AnimationUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime) * speed);
}

float Animator::StateLength(std::string_view name) const {
    const StateDef* def = FindDef(name);
    // A 2 second clip at state speed 0.5 gives 4; a speed of zero or below counts as 1.
    return def && def->clip ? def->clip->length / (def->speed > 0 ? def->speed : 1.0f) : 0.0f;
}

} // namespace engine
