#pragma once
// A first-in first-out queue on one ring of storage. Unlike std::deque, which frees and
// allocates blocks as a steady stream of entries passes through it, the ring only grows (to
// twice its size) when it is full, so a fixed-length delay line (the chaser replaying the
// runner's steps) allocates nothing once it has reached its length.
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <typename T> class RingQueue {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { head_ = count_ = 0; }

    void push_back(T value) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = std::move(value);
        ++count_;
    }
    const T& front() const {
        assert(count_ > 0);
        return slots_[head_];
    }
    void pop_front() {
        assert(count_ > 0);
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }
    // The i-th entry from the front.
    const T& operator[](size_t i) const {
        assert(i < count_);
        return slots_[(head_ + i) % slots_.size()];
    }

private:
    void Grow() {
        std::vector<T> bigger(slots_.empty() ? 16 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_.swap(bigger);
        head_ = 0;
    }

    std::vector<T> slots_;
    size_t head_ = 0, count_ = 0;
};

} // namespace engine
