#pragma once
// What the player did this frame. The window (or a test, or the headless input script) queues
// raw events; the world applies them at the start of each frame, so a frame sees a stable
// picture. Pointer positions are screen pixels with the origin at the bottom left; mouse
// press, drag and release arrive as pointer 0, like a first finger.
#include <array>
#include <mutex>
#include <vector>

#include "platform/core/Mathf.h"

namespace engine {

// Letter keys are the desktop's shortcuts for the run's on-screen buttons.
enum class Key { Left, Right, Up, Down, Space, Enter, Escape, Backspace, F11, F12, H, B, P, Count };

enum class PointerPhase { Began, Moved, Ended };

struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Began;
    vec2 position{0.0f};
};

class Input {
public:
    // Platform side: queue events from any thread; they apply at the next BeginFrame.
    void QueueKey(Key key, bool down);
    void QueuePointer(const PointerEvent& e);
    void SetScreenSize(vec2 pixels) { screenSize_ = pixels; }
    // Called by the world at the top of every frame.
    void BeginFrame();

    // Game side.
    bool GetKeyDown(Key k) const { return pressed_[Index(k)]; }
    bool GetKeyUp(Key k) const { return released_[Index(k)]; }
    bool GetKey(Key k) const { return held_[Index(k)]; }
    // Every pointer event of this frame, in arrival order (the UI's event system routes them).
    const std::vector<PointerEvent>& PointerEvents() const { return frameEvents_; }
    bool PointerDown() const { return pointerHeld_; }
    vec2 PointerPosition() const { return pointerPos_; }
    vec2 ScreenSize() const { return screenSize_; }

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::mutex mutex_;
    std::vector<KeyEvent> queuedKeys_;
    std::vector<PointerEvent> queuedPointers_;
    std::vector<PointerEvent> frameEvents_;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, pressed_{}, released_{};
    bool pointerHeld_ = false;
    vec2 pointerPos_{0.0f};
    vec2 screenSize_{540.0f, 960.0f};
};

} // namespace engine
