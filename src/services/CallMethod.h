#pragma once
// One entry of the back-key stack: the close (or default) action of a page or popup, and how
// to call it. `name` tells entries apart, so a page already on top is not pushed twice.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

enum class MethodType {
    PARAMETERIZED,     // function(parameter)
    NONPARAMETERIZED,  // fun()
    GAMEOBJECTPARAM    // functionGameObject(a fresh object named "BTN_BACK")
};

struct CallMethod {
    std::string name;
    std::string parameter;
    ::MethodType MethodType = ::MethodType::NONPARAMETERIZED;
    std::function<void()> fun;
    std::function<void(const std::string&)> function;
    std::function<void(engine::GameObject*)> functionGameObject;

    static CallMethod Action(std::string name, std::function<void()> fn) {
        CallMethod m;
        m.name = std::move(name);
        m.MethodType = ::MethodType::NONPARAMETERIZED;
        m.fun = std::move(fn);
        return m;
    }
    static CallMethod WithParameter(std::string name, std::string parameter, std::function<void(const std::string&)> fn) {
        CallMethod m;
        m.name = std::move(name);
        m.parameter = std::move(parameter);
        m.MethodType = ::MethodType::PARAMETERIZED;
        m.function = std::move(fn);
        return m;
    }
    static CallMethod WithObject(std::string name, std::function<void(engine::GameObject*)> fn) {
        CallMethod m;
        m.name = std::move(name);
        m.MethodType = ::MethodType::GAMEOBJECTPARAM;
        m.functionGameObject = std::move(fn);
        return m;
    }
};
