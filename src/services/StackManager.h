#pragma once
// The back-key stack: the close actions of the pages and popups now open, the newest on top.
// A page pushes its action when it opens and takes it off when it closes; the back key runs
// the top action, which is expected to close its page and so pop itself.
#include <string_view>
#include <vector>

#include "services/CallMethod.h"

namespace engine {
class World;
}

class StackManager {
public:
    std::vector<CallMethod> pages;

    // Pushes unless an entry of the same name is already on top; true when pushed.
    bool Push(CallMethod entry);
    // Removes the top entry; nothing on an empty stack.
    void Pop();
    // Removes the newest entry of that name wherever it is (a page closed out of order);
    // false when there is none.
    bool Remove(std::string_view name);
    const CallMethod* Top() const { return pages.empty() ? nullptr : &pages.back(); }
    bool IsOnTop(std::string_view name) const { return !pages.empty() && pages.back().name == name; }
    bool Contains(std::string_view name) const;
    bool empty() const { return pages.empty(); }
    size_t size() const { return pages.size(); }

    // Runs the top entry's action by its kind; false on an empty stack. The entry is copied
    // first, so the action may pop it (or push others) while it runs. The object handed to
    // GAMEOBJECTPARAM actions goes at the end of the frame.
    bool RunTop(engine::World& world) const;
};
