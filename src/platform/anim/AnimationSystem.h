#pragma once
// Runs every clip player, animator and particle system of a world once a frame, in the
// world's animation phase (after Update, timed calls and routines; before LateUpdate), and
// gives particle systems a last look at the camera in the render phase. Each world gets its
// own list, registered the first time something animates in it and gone with the world.
#include "platform/core/Time.h"

namespace engine {

class World;

// Anything the animation phase steps.
class AnimationClient {
public:
    virtual ~AnimationClient() = default;
    // Called once per frame with the world's clocks.
    virtual void StepAnimation(const Time& time) = 0;
    // Called in the render phase for clients added with wantsRender (after the camera moved).
    virtual void PrepareRender(World& world) {}
};

class AnimationSystem {
public:
    static void Add(World& world, AnimationClient* client, bool wantsRender = false);
    // Safe during the phase itself (a clip event may hide another animated object).
    static void Remove(World& world, AnimationClient* client);
    // How many clients the world's animation phase steps (for tests and the viewer).
    static int ClientCount(World& world);
};

// Keeps a client registered exactly while its component is enabled and active.
class AnimationRegistration {
public:
    void Set(World& world, AnimationClient* client, bool wantsRender = false);
    void Clear();
    ~AnimationRegistration() { Clear(); }

private:
    World* world_ = nullptr;
    AnimationClient* client_ = nullptr;
};

} // namespace engine
