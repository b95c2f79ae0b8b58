#pragma once
// A behaviour attached to a scene object. The world calls its lifecycle steps: Awake when the
// object is first active, OnEnable/OnDisable as it is shown or hidden, Start before its first
// frame, Update every frame, FixedUpdate every physics step, LateUpdate late in the frame and
// OnDestroy at the end of the frame it was destroyed in. Hidden objects and disabled
// components get no calls.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;

    // Lower values run first in every phase; equal values run in creation order.
    virtual int ExecutionOrder() const { return 0; }
    // True for kinds an object may carry only one of (its layout rectangle, its physics body).
    virtual bool IsOnePerObject() const { return false; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, raised by the physics back end after each fixed step.
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

    // Timed calls: run `fn` after `seconds` of scaled time (an empty `fn` is a programmer
    // mistake, ignored in release builds). A second call with the same name is added beside
    // the first (both run). They die with the component, keep running while its object is
    // hidden (pages cancel their own), and stand still at time scale 0.
    void Invoke(std::string_view name, float seconds, std::function<void()> fn);
    // First after `delay`, then every `rate` seconds until cancelled.
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    // Returns an id for StopCoroutine (0 when the routine finished at once or is empty).
    // Starting one on a hidden object, a disabled or a destroyed component is a programmer
    // mistake; release builds drop the routine without running it and return 0.
    int StartCoroutine(Routine routine);
    void StopCoroutine(int id);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    bool listed_ = false;  // in the world's list of running components
    int order_ = 0;        // ExecutionOrder(), read once at registration
    uint64_t seq_ = 0;     // registration order, for equal execution orders
};

} // namespace engine
