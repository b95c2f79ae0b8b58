/*
 * Forwards each call to the device bridge's StackManager, looked up afresh through Get, so a
 * bridge created or destroyed later is noticed; without one, IsOnTop answers false.
 */
#include "services/BackKeyStack.h"

#include "services/CorvelLibHandler_Corvel.h"

StackManager* BackKeyStack::Get() { return CorvelLibHandler_Corvel::Instance ? &CorvelLibHandler_Corvel::Instance->StackManager : nullptr; }

void BackKeyStack::Push(const std::string& name, std::function<void()> action) {
    if (StackManager* s = Get()) s->Push(CallMethod::Action(name, std::move(action)));
}

void BackKeyStack::Remove(const std::string& name) {
    if (StackManager* s = Get()) s->Remove(name);
}

bool BackKeyStack::IsOnTop(const std::string& name) {
    StackManager* s = Get();
    return s && s->IsOnTop(name);
}
