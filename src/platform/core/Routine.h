#pragma once
// Timed routines: C++20 coroutines that wait between frames.
//
//   engine::Routine Blink(Thing* t) {
//       co_await engine::WaitForSeconds(0.5f);      // scaled time: frozen while paused
//       co_await engine::WaitForSecondsRealtime(1);  // unscaled
//       co_await engine::NextFrame();
//       co_await engine::WaitUntil([&] { return t->ready; });
//       co_await OtherRoutine();                     // runs a child routine to its end
//   }
//   component->StartCoroutine(Blink(this));
//
// A routine runs at once up to its first wait, then resumes in the frame's routine phase when
// its wait is over. It belongs to the component that started it and ends when that component
// is disabled or destroyed (its locals are destroyed then). A routine that ends itself (hides
// its object, disables or removes its component, stops its host's routines) runs on to its
// next wait, or to the end of the child it is in, and its locals go then; it is never resumed
// again. Routines never throw into the frame: an escaping exception is logged and ends the
// routine.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

// Shared by a root routine and every child it awaits: which frame to resume next and when.
struct RoutineState {
    std::coroutine_handle<> leaf;
    std::function<bool()> ready;
    bool done = false;
    bool running = false;  // between a resume and the next wait: its frames are on the stack
    bool stopped = false;  // stopped while running; the world frees it once it is back
};

class Routine {
public:
    struct promise_type {
        RoutineState* root = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                // A stopped routine does not carry on in its parent: control goes back to the
                // world, which frees the whole chain.
                if (p.parent && !(p.root && p.root->stopped)) return p.parent;
                if (p.root) p.root->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another runs it as a child; the parent resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().parent = parent;
        handle_.promise().root = parent.promise().root;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Base of every wait: parks the routine until the predicate holds.
struct WaitPredicate {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    // Moves the predicate into the shared state: a wait built with a large capture is not
    // copied a second time.
    void await_suspend(Routine::Handle h) {
        RoutineState* root = h.promise().root;
        root->leaf = h;
        root->ready = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Scaled seconds: stands still at time scale 0.
WaitPredicate WaitForSeconds(float seconds);
// Unscaled seconds: runs on during a pause (the resume countdown uses it).
WaitPredicate WaitForSecondsRealtime(float seconds);
// The next frame's routine phase.
WaitPredicate NextFrame();
// The first frame's routine phase at which the condition holds (checked once a frame).
inline WaitPredicate WaitUntil(std::function<bool()> condition) { return WaitPredicate{std::move(condition)}; }

} // namespace engine
