#pragma once
// A coin on its way to an attractor: detached from the moving track, its trigger off, it flies
// straight at its target and counts once it arrives. A lost target or the end of the run
// returns it to its place, hidden and uncounted.
#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}

class MoveToMagnet : public engine::Component {
public:
    engine::GameObject* myMagnet = nullptr;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    engine::Transform* oldParent = nullptr;

    // Back under its parent, trigger on, reset and hidden; the component goes.
    void DestroyMe();

    // The target is going: every coin flying to it returns at its next step.
    static void TargetGone(const engine::GameObject* target);

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void FixedUpdate() override;

private:
    bool started_ = false;
    bool done_ = false;
};
