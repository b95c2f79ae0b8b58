#pragma once
// Removes its object after a while: floating "+N" labels and the score-target effect.
#include "platform/core/Component.h"

class TimedDestroy : public engine::Component {
public:
    explicit TimedDestroy(float seconds = 1.0f) : seconds_(seconds) {}
    void Start() override;

private:
    float seconds_;
};
