#pragma once
// The pages and the device back key: each page puts its close action on the shared stack
// of the device bridge when it opens and takes it off when it closes, so one press runs exactly
// one action. A scene built without the services (the headless track tests) has no bridge; then
// every call does nothing and the back key is simply not handled.
#include <functional>
#include <string>

class StackManager;

class BackKeyStack {
public:
    // The bridge's stack, or nullptr without a bridge.
    static StackManager* Get();
    // Puts `action` on top under `name`, unless an entry of that name is already on top.
    static void Push(const std::string& name, std::function<void()> action);
    // Takes off the newest entry of that name wherever it is; nothing when there is none.
    static void Remove(const std::string& name);
    static bool IsOnTop(const std::string& name);
};
