#pragma once
// Float properties that clips may drive besides transforms. A system registers a binder per
// property name ("active" is built in; the UI adds its own, such as a graphic's alpha); a
// player asks for a setter when it binds a clip to an object.
#include <functional>
#include <string>

namespace engine {

class GameObject;

class AnimatedProperties {
public:
    using Setter = std::function<void(float)>;
    // Returns an empty setter when the object lacks what the property drives.
    using Binder = std::function<Setter(GameObject&)>;

    // A later registration of the same name replaces the earlier one.
    static void Register(const std::string& property, Binder binder);
    // Empty when the property is unknown or the object cannot take it.
    static Setter Bind(GameObject& target, const std::string& property);
};

} // namespace engine
