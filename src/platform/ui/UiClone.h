#pragma once
// Copies of UI templates. Ui::Instantiate deep-copies an object hierarchy with every
// component that can be copied (all UI components; game components that implement Cloneable),
// places the copy under a container at a local position, and points references inside the
// template (a button's target graphic, a scroll view's content) at their copies. Listeners
// are not copied: callbacks belong to whoever added them. The copy keeps the template's shown
// or hidden state. A UiTemplate is the other way to stamp out rows: a function that builds
// the hierarchy, for templates whose game components are easier to add than to copy.
#include <functional>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

class UiCloneMap {
public:
    std::unordered_map<const Component*, Component*> components;
    std::unordered_map<const GameObject*, GameObject*> objects;

    // The copy of a referenced component when it was part of the copied hierarchy; the
    // reference itself when it points outside.
    template <typename T> UiRef<T> Remap(const UiRef<T>& r) const {
        T* p = r.get();
        if (!p) return {};
        auto it = components.find(p);
        return it == components.end() ? r : UiRef<T>(static_cast<T*>(it->second));
    }
    template <typename T> T* RemapRaw(T* p) const {
        if (!p) return nullptr;
        auto it = components.find(p);
        return it == components.end() ? p : static_cast<T*>(it->second);
    }
    GameObject* Remap(GameObject* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
};

// CloneInto for a component whose copy constructor copies the right things.
template <typename T> T* CloneAs(const T& self, GameObject& copy) { return copy.AddComponent<T>(self); }

namespace Ui {
// Copies `original` and its descendants under `parent` (nullptr: a root) with the copy's local
// position set to `localPosition`. Components that cannot be copied are left out with a
// logged warning. Returns the copy's root.
GameObject* Instantiate(const GameObject& original, Transform* parent, vec3 localPosition);
// Keeps the template's own local position.
GameObject* Instantiate(const GameObject& original, Transform* parent);
} // namespace Ui

class UiTemplate {
public:
    using Build = std::function<GameObject*(Transform* parent)>;
    UiTemplate() = default;
    explicit UiTemplate(Build build) : build_(std::move(build)) {}
    // Builds one copy under `parent` at `localPosition`; nullptr when the template is empty.
    GameObject* Instantiate(Transform* parent, vec3 localPosition) const;
    explicit operator bool() const { return static_cast<bool>(build_); }

private:
    Build build_;
};

} // namespace engine
