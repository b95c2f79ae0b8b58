/*
 * Forwards a component's timers and routines to the world, passing itself as the owner, and turns
 * changes of the enabled flag into lifecycle calls. Apart from isActiveAndEnabled, these methods
 * use gameObject_ unchecked, so the component must already be attached to an object.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

Transform* Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // On a hidden object only the flag changes; no lifecycle call is made from here.
    if (!gameObject_->activeInHierarchy()) return;
    if (on && !enabledCalled_) {
        // Set before the call: if OnEnable disables the component again, the nested SetEnabled
        // sees the flag and delivers the matching OnDisable.
        enabledCalled_ = true;
        OnEnable();
    }
    if (on && !started_) world().QueueStart(this);
    if (on && started_) world().QueueRunning(this); else if (!on && enabledCalled_) {
        world().DeliverDisable(this);
    }
}

void Component::Invoke(std::string_view name, float seconds, std::function<void()> fn) {
    world().AddTimer(this, name, seconds, 0.0f, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn) {
    // Invoke passes an interval of 0 for its single call, so a rate of 0 or less is raised to stay
    // distinct from that.
    world().AddTimer(this, name, delay, rate > 0 ? rate : 0.0001f, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { world().CancelTimers(this, name, false); }
void Component::CancelInvoke() { world().CancelTimers(this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return world().HasTimer(this, name, false); }
bool Component::IsInvoking() const { return world().HasTimer(this, {}, true); }

int Component::StartCoroutine(Routine routine) { return world().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(int id) { world().StopRoutine(this, id); }
void Component::StopAllCoroutines() { world().StopRoutines(this); }

} // namespace engine
