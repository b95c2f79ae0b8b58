#pragma once
// A multicast callback list (a button's onClick, a toggle's onValueChanged). Listeners may add
// or remove listeners, or destroy the widget's object, while the event is being raised: the
// raise works on a copy, and a removed listener that has not run yet is skipped.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Fn fn) {
        auto l = std::make_shared<Listener>(Listener{nextId_++, std::move(fn), true});
        listeners_.push_back(l);
        return l->id;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l->id == id) l->alive = false;
        std::erase_if(listeners_, [id](const auto& l) { return l->id == id; });
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l->alive = false;
        listeners_.clear();
    }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (const auto& l : snapshot)
            if (l->alive && l->fn) l->fn(args...);
    }

    // A copy starts with no listeners: callbacks capture the object they were made for.
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

private:
    struct Listener {
        int id;
        Fn fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Listener>> listeners_;
    int nextId_ = 1;
};

} // namespace engine
