/*
 * Queues input events under a lock and applies them at the start of a frame, so the key and
 * pointer state changes only in BeginFrame.
 */
#include "platform/core/Input.h"

namespace engine {

void Input::QueueKey(Key key, bool down) {
    std::lock_guard lock(mutex_);
    queuedKeys_.push_back({key, down});
}

void Input::QueuePointer(const PointerEvent& e) {
    std::lock_guard lock(mutex_);
    queuedPointers_.push_back(e);
}

void Input::BeginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    frameEvents_.clear();
    std::lock_guard lock(mutex_);
    for (const KeyEvent& k : queuedKeys_) {
        size_t i = Index(k.key);
        // A repeated down on a held key is no new press. Down and up queued in one frame set both
        // pressed and released, leaving held false.
        if (k.down && !held_[i]) pressed_[i] = true;
        if (!k.down && held_[i]) released_[i] = true;
        held_[i] = k.down;
    }
    queuedKeys_.clear();
    for (const PointerEvent& p : queuedPointers_) {
        frameEvents_.push_back(p);
        if (p.id == 0) {
            pointerPos_ = p.position;
            if (p.phase == PointerPhase::Began) pointerHeld_ = true;
            if (p.phase == PointerPhase::Ended) pointerHeld_ = false;
        }
    }
    queuedPointers_.clear();
}

} // namespace engine
