#pragma once
// Implemented by a component that wants the named events of clips played on its object
// (the animator's or clip player's events reach every such component there).
#include "platform/anim/AnimationClip.h"

namespace engine {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

} // namespace engine
