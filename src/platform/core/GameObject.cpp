/*
 * Drives component callbacks as an object gains or loses components and is shown or hidden. Attach
 * and RefreshActive share the awoken_ and enabledCalled_ flags, so whichever reaches a component
 * first wakes it and the other does not repeat it. Removal only marks a component, which keeps
 * pointers and indices valid while callbacks run.
 */
#include "platform/core/GameObject.h"

#include <typeinfo>

#include "platform/core/Assert.h"
#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Checked before the component is added, or it would find itself.
    LD_ASSERT(!raw->IsOnePerObject() || !HasLive(typeid(*raw)), "a second component of a kind an object may have only one of");
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have hidden the object, or disabled or removed this component, so all three
        // are tested again.
        if (raw->enabled_ && activeInHierarchy_ && !raw->destroyed_) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
        }
    }
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    const Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !destroyed_;
    if (now == activeInHierarchy_) return;
    // Stored before any callback, so callbacks see the new state.
    activeInHierarchy_ = now;
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
            if (!c->started_) world_->QueueStart(c);
            else if (c->enabled_) world_->QueueRunning(c);
        } else if (c->enabledCalled_) {
            world_->DeliverDisable(c);
        }
    }
    // Passes the member, not now, because a callback above may have changed it again. A child
    // whose own activeSelf_ is false stays inactive.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->gameObject()->RefreshActive(activeInHierarchy_);
}

bool GameObject::HasLive(const std::type_info& type) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && typeid(*c) == type) return true;
    return false;
}

void GameObject::RemoveComponent(Component* c) {
    LD_ASSERT(!c || c->gameObject_ == this, "a component was removed through an object it does not belong to");
    if (!c || c->gameObject_ != this || c->destroyed_) return;
    if (c->enabledCalled_) world_->DeliverDisable(c);
    // Marked after OnDisable but before OnDestroy, so removing it again from OnDestroy returns
    // early.
    c->destroyed_ = true;
    world_->CancelTimers(c, {}, true);
    world_->MarkComponentRemoved();
    c->OnDestroy();
}

// The flag is meant for roots, so a child is detached from its parent first.
void GameObject::DontDestroyOnLoad() {
    if (transform_.parent()) transform_.SetParent(nullptr, true);
    dontDestroy_ = true;
}

} // namespace engine
