#pragma once
// A static-friendly multicast event: listeners add themselves (getting an id) while they are
// shown and remove themselves by that id when hidden. Raising calls every listener present at
// the moment of the call, in the order they were added; raising with none does nothing.
#include <functional>
#include <utility>
#include <vector>

template <typename... Args>
class MulticastEvent {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    // Unknown ids are ignored, so removing twice is harmless.
    void Remove(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return;
            }
    }
    // A listener may add or remove listeners while it runs; the change applies from the next
    // raise, but a listener removed meanwhile is not called.
    void Raise(Args... args) const {
        if (listeners_.empty()) return;
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot)
            if (Contains(e.id) && e.fn) e.fn(args...);
    }
    bool HasListeners() const { return !listeners_.empty(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }
    void Clear() { listeners_.clear(); }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    bool Contains(int id) const {
        for (const Entry& e : listeners_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};
