/*
 * Maps property names to binders in one table shared by the process and guarded by a mutex. Bind
 * looks up the binder and calls it on the target, giving a setter that takes curve values.
 */
#include "platform/anim/AnimatedProperties.h"

#include <map>
#include <mutex>

#include "platform/core/GameObject.h"

namespace engine {
namespace {

// Built on first use, so a registration made during static initialisation finds the map ready.
std::map<std::string, AnimatedProperties::Binder, std::less<>>& Binders() {
    static std::map<std::string, AnimatedProperties::Binder, std::less<>> binders = [] {
        std::map<std::string, AnimatedProperties::Binder, std::less<>> m;
        // Shows the object while the curve is above one half, as a stepped on/off key reads.
        m["active"] = [](GameObject& go) -> AnimatedProperties::Setter {
            // The setter keeps a plain pointer and must not be called once the object is gone.
            GameObject* target = &go;
            return [target](float v) {
                bool on = v > 0.5f;
                if (target->activeSelf() != on) target->SetActive(on);
            };
        };
        return m;
    }();
    return binders;
}

std::mutex& BindersMutex() {
    static std::mutex m;
    return m;
}

} // namespace

void AnimatedProperties::Register(const std::string& property, Binder binder) {
    std::lock_guard lock(BindersMutex());
    Binders()[property] = std::move(binder);
}

AnimatedProperties::Setter AnimatedProperties::Bind(GameObject& target, const std::string& property) {
    // The binder is copied out and run after the lock is released, so it may itself call Register
    // or Bind without a deadlock.
    Binder binder;
    {
        std::lock_guard lock(BindersMutex());
        auto it = Binders().find(property);
        if (it == Binders().end()) return {};
        binder = it->second;
    }
    return binder ? binder(target) : Setter{};
}

} // namespace engine
