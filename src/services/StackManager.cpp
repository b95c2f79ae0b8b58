/*
 * Keeps the back-key entries in a vector whose end is the top, so pages open and close at the back
 * while lookups compare entry names. Running the top entry leaves the stack as it is; a page goes
 * only when its action takes it off.
 */
#include "services/StackManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

bool StackManager::Push(CallMethod entry) {
    // Unnamed entries skip the duplicate check, so several can be stacked in a row.
    if (!entry.name.empty() && IsOnTop(entry.name)) return false;
    pages.push_back(std::move(entry));
    return true;
}

void StackManager::Pop() {
    if (!pages.empty()) pages.pop_back();
}

bool StackManager::Remove(std::string_view name) {
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (it->name == name) {
            // A reverse iterator's base() lies one element further on, hence the extra step: for a
            // match at index 1, next(it).base() is index 1 again.
            pages.erase(std::next(it).base());
            return true;
        }
    return false;
}

bool StackManager::Contains(std::string_view name) const {
    for (const CallMethod& m : pages)
        if (m.name == name) return true;
    return false;
}

bool StackManager::RunTop(engine::World& world) const {
    if (pages.empty()) return false;
    CallMethod top = pages.back();
    switch (top.MethodType) {
    case MethodType::PARAMETERIZED:
        if (top.function) top.function(top.parameter);
        break;
    case MethodType::NONPARAMETERIZED:
        if (top.fun) top.fun();
        break;
    case MethodType::GAMEOBJECTPARAM:
        if (top.functionGameObject) {
            engine::GameObject* button = world.CreateObject("BTN_BACK");
            top.functionGameObject(button);
            world.Destroy(button);
        }
        break;
    }
    if (!top.fun && !top.function && !top.functionGameObject) LOGW("BackKey") << "the top back-key entry \"" << top.name << "\" has no action";
    return true;
}
