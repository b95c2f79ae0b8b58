#pragma once
// A scene object: a name, a transform in the hierarchy, a shown/hidden flag and components.
// Objects are created and owned by the World; Destroy only marks them and the world removes
// them at the end of the frame.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    World& world() const { return *world_; }

    int layer = 0;
    std::string tag;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides this object and, through it, its descendants. Components whose object
    // becomes active get Awake (first time) and OnEnable; those that become inactive get
    // OnDisable and lose their routines.
    void SetActive(bool on);

    // Adds a component; it is awoken and enabled at once when the object is active. A second
    // component of a kind that is one per object is a programmer mistake.
    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T> T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then descendants depth first.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The same into a caller's vector (cleared first), for code that asks often and keeps it.
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren(out, includeInactive);
    }
    template <typename T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Removes one component at the end of the frame (OnDisable, OnDestroy first). A component
    // of another object is a programmer mistake (ignored in release builds).
    void RemoveComponent(Component* c);
    bool IsDestroyed() const { return destroyed_; }
    // Keeps the object (a root) alive across scene loads.
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const { return dontDestroy_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    // A component of exactly this type that is not destroyed is attached.
    bool HasLive(const std::type_info& type) const;
    void RefreshActive(bool parentActive);
    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }

    World* world_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool dontDestroy_ = false;
};

template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }

} // namespace engine
