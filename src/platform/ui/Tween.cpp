/*
 * Advances property and value animations once per Update and hands out handles that adjust them by
 * id. A builder in Tweens fills a Data and gives it to the runner, which stores it in tweens_, or
 * in pending_ while Update is walking tweens_. Each step turns elapsed time into an eased
 * fraction, mixes from and to, and lets Apply write the result. Ending a tween marks it dead, and
 * dead entries are erased only outside that walk. A destroyed target reaches the runner through
 * the link component that Start adds to it.
 */
#include "platform/ui/Tween.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

// Lives on every tweened object so that destroying the object ends its tweens before the
// object's memory goes.
class TweenLink : public Component, public Cloneable {
public:
    // A copy's own tweens add their own link.
    Component* CloneInto(GameObject&) const override { return nullptr; }
    void OnDestroy() override {
        if (UiSystem* ui = UiSystem::Find(world())) ui->tweens().ForgetTarget(gameObject());
    }
};

// Turns the x axis by q and measures where it points, so the result lies between -180 and 180: an
// object set to 270 degrees reads as -90, and a tween from there to 0 is a quarter turn.
float AngleZ(const quat& q) {
    vec3 x = q * vec3(1, 0, 0);
    return std::atan2(x.y, x.x) * Mathf::Rad2Deg;
}

} // namespace

Tween TweenRunner::Start(Data d) {
    // Ids only count up, so a handle to a finished tween finds nothing rather than a newer tween.
    d.id = nextId_++;
    if (d.target && !d.target->GetComponent<TweenLink>()) d.target->AddComponent<TweenLink>();
    auto owned = std::make_unique<Data>(std::move(d));
    // The id is read before the entry moves into a list. During Update that list is pending_,
    // since the walk would otherwise reach the new tween in the same frame.
    int id = owned->id;
    (updating_ ? pending_ : tweens_).push_back(std::move(owned));
    return Tween(this, id);
}

TweenRunner::Data* TweenRunner::Get(int id) {
    for (auto* list : {&tweens_, &pending_})
        for (auto& d : *list)
            if (d->id == id && !d->dead) return d.get();
    return nullptr;
}

bool TweenRunner::IsActive(int id) const { return const_cast<TweenRunner*>(this)->Get(id) != nullptr; }

size_t TweenRunner::activeCount() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &pending_})
        for (auto& d : *list) n += d->dead ? 0 : 1;
    return n;
}

bool TweenRunner::IsTweening(const GameObject* target) const {
    for (auto* list : {&tweens_, &pending_})
        for (auto& d : *list)
            if (!d->dead && d->target == target) return true;
    return false;
}

// Without the needed target or component the result is neutral: 1 for scale, alpha and color, 0
// for the others. Value has no property to read and returns its own from.
vec4 TweenRunner::Read(const Data& d) {
    Transform* t = d.target ? d.target->transform() : nullptr;
    switch (d.property) {
    case TweenProperty::LocalPosition: return t ? vec4(t->localPosition(), 0) : vec4(0.0f);
    case TweenProperty::AnchoredPosition:
        if (auto* r = d.target ? d.target->GetComponent<RectTransform>() : nullptr) return vec4(r->anchoredPosition(), 0, 0);
        return vec4(0.0f);
    case TweenProperty::SizeDelta:
        if (auto* r = d.target ? d.target->GetComponent<RectTransform>() : nullptr) return vec4(r->sizeDelta(), 0, 0);
        return vec4(0.0f);
    case TweenProperty::LocalScale: return t ? vec4(t->localScale(), 0) : vec4(1.0f);
    case TweenProperty::RotationZ: return vec4(t ? AngleZ(t->localRotation()) : 0.0f);
    case TweenProperty::Alpha:
        if (auto* g = dynamic_cast<CanvasGroup*>(d.component)) return vec4(g->alpha);
        if (auto* g = dynamic_cast<Graphic*>(d.component)) return vec4(g->color.a);
        return vec4(1.0f);
    case TweenProperty::Color:
        if (auto* g = dynamic_cast<Graphic*>(d.component)) return g->color;
        return vec4(1.0f);
    case TweenProperty::FillAmount:
        if (auto* i = dynamic_cast<Image*>(d.component)) return vec4(i->fillAmount);
        return vec4(0.0f);
    case TweenProperty::Value: return d.from;
    }
    return vec4(0.0f);
}

// Alpha, color and fill are clamped because an ease such as OutBack overshoots: from 0 to 1 at k =
// 1.1 gives 1.1, stored as 1. Positions, sizes, scales and angles keep the overshoot.
void TweenRunner::Apply(const Data& d, const vec4& v) {
    Transform* t = d.target ? d.target->transform() : nullptr;
    switch (d.property) {
    case TweenProperty::LocalPosition: if (t) t->SetLocalPosition(vec3(v)); break;
    case TweenProperty::AnchoredPosition:
        if (auto* r = d.target ? d.target->GetComponent<RectTransform>() : nullptr) r->SetAnchoredPosition(vec2(v));
        break;
    case TweenProperty::SizeDelta:
        if (auto* r = d.target ? d.target->GetComponent<RectTransform>() : nullptr) r->SetSizeDelta(vec2(v));
        break;
    case TweenProperty::LocalScale: if (t) t->SetLocalScale(vec3(v)); break;
    // Replaces the whole local rotation, so a tilt about x or y does not survive the first write.
    case TweenProperty::RotationZ: if (t) t->SetLocalRotation(glm::angleAxis(v.x * Mathf::Deg2Rad, vec3(0, 0, 1))); break;
    case TweenProperty::Alpha:
        if (auto* g = dynamic_cast<CanvasGroup*>(d.component)) g->alpha = Mathf::Clamp01(v.x);
        else if (auto* gr = dynamic_cast<Graphic*>(d.component)) gr->color.a = Mathf::Clamp01(v.x);
        break;
    case TweenProperty::Color:
        if (auto* g = dynamic_cast<Graphic*>(d.component)) g->color = glm::clamp(v, vec4(0.0f), vec4(1.0f));
        break;
    case TweenProperty::FillAmount:
        if (auto* i = dynamic_cast<Image*>(d.component)) i->fillAmount = Mathf::Clamp01(v.x);
        break;
    case TweenProperty::Value: if (d.onValue) d.onValue(v.x); break;
    }
}

// Queues the callback instead of calling it, so that it runs after the walk over tweens_ has
// ended.
void TweenRunner::Finish(Data& d, std::vector<std::function<void()>>& completions) {
    d.dead = true;
    if (d.onComplete) completions.push_back(std::move(d.onComplete));
}

void TweenRunner::Update() {
    const Time& time = world_.time();
    std::vector<std::function<void()>> completions;
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The reference stays valid while callbacks run: updating_ keeps Cancel from erasing
        // entries and sends new tweens to pending_.
        Data& d = *tweens_[i];
        if (d.dead) continue;
        float dt = d.unscaled ? time.unscaledDeltaTime : time.deltaTime;
        if (d.delay > 0) {
            d.delay -= dt;
            if (d.delay > 0) continue;
            // Time left over from the delay counts as movement: with 0.1 s of delay left and a
            // 0.25 s frame, delay becomes -0.15 and the tween starts 0.15 s in.
            dt = -d.delay;
            d.delay = 0;
        }
        if (!d.started) {
            d.started = true;
            if (!d.fromSet) d.from = Read(d);
        }
        d.elapsed += dt;
        // A zero duration counts as finished on the first step, which also avoids the division.
        float t = d.duration > 0 ? std::min(d.elapsed / d.duration, 1.0f) : 1.0f;
        // A backwards pass evaluates the same curve from its far end, so it retraces the forward
        // pass.
        float k = Easing::Evaluate(d.ease, d.backwards ? 1 - t : t);
        Apply(d, d.from + (d.to - d.from) * k);
        if (d.onUpdate) d.onUpdate(k);
        if (t < 1) continue;
        // Here loops holds the passes still to come, and -1 is not counted down, so it repeats
        // until cancelled. Surplus time carries over: 0.27 s into a 0.25 s pass starts the next at
        // about 0.02 s.
        if (d.loops != 0) {
            if (d.loops > 0) --d.loops;
            d.elapsed = d.duration > 0 ? std::fmod(d.elapsed, d.duration) : 0.0f;
            if (d.yoyo) d.backwards = !d.backwards;
            continue;
        }
        Finish(d, completions);
    }
    // The order matters: dead entries go, tweens started during the walk join, and only then do
    // completion callbacks run, so they can start or cancel tweens directly in tweens_.
    updating_ = false;
    std::erase_if(tweens_, [](const auto& d) { return d->dead; });
    for (auto& p : pending_) tweens_.push_back(std::move(p));
    pending_.clear();
    for (auto& fn : completions) fn();
}

void TweenRunner::Cancel(int id, bool complete) {
    Data* d = Get(id);
    if (!d) return;
    // Marked before the callback runs, so that the callback already sees this tween as inactive
    // and cancelling it again does nothing.
    d->dead = true;
    if (complete) {
        // A backwards pass ends at from, so completing a yoyo tween on its way back leaves the
        // target at its start value.
        Apply(*d, d->backwards ? d->from : d->to);
        // The callback is moved out first because it may cancel another tween, which would erase
        // this dead entry along with the function it holds.
        if (auto fn = std::move(d->onComplete)) fn();
    }
    if (!updating_) std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

// Ids are collected first because Cancel can erase entries and run callbacks. A tween that such a
// callback starts on the same target is not in the list and keeps running.
void TweenRunner::CancelTarget(const GameObject* target, bool complete) {
    std::vector<int> ids;
    for (auto* list : {&tweens_, &pending_})
        for (auto& d : *list)
            if (!d->dead && d->target == target) ids.push_back(d->id);
    for (int id : ids) Cancel(id, complete);
}

// Only marks entries, leaving both lists' layout alone, so it can run in the middle of Update. The
// component must not be null, or each tween without one would match.
void TweenRunner::Forget(const UiBehaviour* component) {
    for (auto* list : {&tweens_, &pending_})
        for (auto& d : *list)
            if (d->component == component) {
                d->dead = true;
                d->component = nullptr;
            }
}

void TweenRunner::ForgetTarget(const GameObject* target) {
    for (auto* list : {&tweens_, &pending_})
        for (auto& d : *list)
            if (d->target == target) {
                d->dead = true;
                d->target = nullptr;
                d->component = nullptr;
            }
}

// Like the other setters, finds the tween by id and does nothing when it has ended or the handle
// is empty.
Tween& Tween::Delay(float s) {
    if (auto* d = runner_ ? runner_->Get(id_) : nullptr) d->delay = std::max(0.0f, s);
    return *this;
}
Tween& Tween::SetEase(Ease e) {
    if (auto* d = runner_ ? runner_->Get(id_) : nullptr) d->ease = e;
    return *this;
}
Tween& Tween::Unscaled(bool on) {
    if (auto* d = runner_ ? runner_->Get(id_) : nullptr) d->unscaled = on;
    return *this;
}
Tween& Tween::Loop(int passes, bool yoyo) {
    if (auto* d = runner_ ? runner_->Get(id_) : nullptr) {
        // Stores the passes left after the first: 3 becomes 2, both 1 and 0 become 0, and a
        // negative count becomes -1.
        d->loops = passes < 0 ? -1 : std::max(0, passes - 1);
        d->yoyo = yoyo;
    }
    return *this;
}
Tween& Tween::From(vec4 v) {
    if (auto* d = runner_ ? runner_->Get(id_) : nullptr) {
        d->from = v;
        d->fromSet = true;
        TweenRunner::Apply(*d, v);
    }
    return *this;
}
Tween& Tween::From(float v) { return From(vec4(v)); }
Tween& Tween::From(vec2 v) { return From(vec4(v, 0, 0)); }
Tween& Tween::From(vec3 v) { return From(vec4(v, 0)); }
Tween& Tween::OnUpdate(std::function<void(float)> fn) {
    if (auto* d = runner_ ? runner_->Get(id_) : nullptr) d->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* d = runner_ ? runner_->Get(id_) : nullptr) d->onComplete = std::move(fn);
    return *this;
}
bool Tween::IsActive() const { return runner_ && runner_->IsActive(id_); }
void Tween::Cancel(bool complete) {
    if (runner_) runner_->Cancel(id_, complete);
}

namespace Tweens {
namespace {

// Writes nothing to the target yet; that happens in Update or From. A negative duration becomes 0.
Tween Start(GameObject* target, TweenProperty p, vec4 to, float duration, UiBehaviour* component = nullptr) {
    if (!target) {
        LOGW("Tween") << "tween without a target ignored";
        return {};
    }
    TweenRunner::Data d;
    d.property = p;
    d.target = target;
    d.component = component;
    d.to = to;
    d.duration = std::max(0.0f, duration);
    return UiSystem::Of(target->world()).tweens().Start(std::move(d));
}

} // namespace

Tween MoveLocal(GameObject* t, vec3 to, float duration) { return Start(t, TweenProperty::LocalPosition, vec4(to, 0), duration); }
Tween MoveLocalX(GameObject* t, float x, float duration) {
    if (!t) return {};
    // The other two coordinates are taken now, not when a delay ends, and the tween writes all
    // three on each step.
    vec3 p = t->transform()->localPosition();
    p.x = x;
    return MoveLocal(t, p, duration);
}
Tween MoveLocalY(GameObject* t, float y, float duration) {
    if (!t) return {};
    vec3 p = t->transform()->localPosition();
    p.y = y;
    return MoveLocal(t, p, duration);
}
Tween MoveAnchored(GameObject* t, vec2 to, float duration) { return Start(t, TweenProperty::AnchoredPosition, vec4(to, 0, 0), duration); }
Tween Scale(GameObject* t, vec3 to, float duration) { return Start(t, TweenProperty::LocalScale, vec4(to, 0), duration); }
Tween Scale(GameObject* t, float to, float duration) { return Scale(t, vec3(to, to, 1), duration); }
Tween RotateZ(GameObject* t, float degrees, float duration) { return Start(t, TweenProperty::RotationZ, vec4(degrees), duration); }
Tween Size(GameObject* t, vec2 sd, float duration) { return Start(t, TweenProperty::SizeDelta, vec4(sd, 0, 0), duration); }

Tween Fade(GameObject* t, float alpha, float duration) {
    if (!t) return {};
    // The chosen component is stored in the tween because Read and Apply look there, not at the
    // target, for alpha.
    UiBehaviour* c = t->GetComponent<CanvasGroup>();
    if (!c) c = t->GetComponent<Graphic>();
    if (!c) c = t->AddComponent<CanvasGroup>();
    return Start(t, TweenProperty::Alpha, vec4(alpha), duration, c);
}

Tween Color(Graphic* g, vec4 to, float duration) {
    if (!g) return {};
    return Start(g->gameObject(), TweenProperty::Color, to, duration, g);
}

Tween Fill(Image* image, float amount, float duration) {
    if (!image) return {};
    return Start(image->gameObject(), TweenProperty::FillAmount, vec4(amount), duration, image);
}

Tween Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onValue) {
    // Without an owner the tween runs in the current world, and Tweens::Cancel cannot reach it;
    // only its handle can.
    World* w = owner ? &owner->world() : World::Current();
    if (!w) return {};
    TweenRunner::Data d;
    d.property = TweenProperty::Value;
    d.target = owner;
    d.from = vec4(from);
    d.fromSet = true;
    d.to = vec4(to);
    d.duration = std::max(0.0f, duration);
    d.onValue = std::move(onValue);
    Tween t = UiSystem::Of(*w).tweens().Start(std::move(d));
    t.From(from);  // the first value is reported at once, like any From
    return t;
}

void Cancel(GameObject* target, bool complete) {
    if (target)
        if (UiSystem* ui = UiSystem::Find(target->world())) ui->tweens().CancelTarget(target, complete);
}

bool IsTweening(GameObject* target) {
    UiSystem* ui = target ? UiSystem::Find(target->world()) : nullptr;
    return ui && ui->tweens().IsTweening(target);
}

} // namespace Tweens
} // namespace engine
