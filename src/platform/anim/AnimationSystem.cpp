/*
 * Keeps a list of clients for each world and steps them from hooks on that world's Animation and
 * Render phases. The first Add for a world builds its Registry and installs both hooks; later
 * calls just edit the lists. A removal during a walk blanks the entry and the outermost walk
 * closes the gaps when it ends, so a client may drop itself or another from inside its own step.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"

namespace engine {
namespace {

struct Registry;
std::unordered_map<World*, Registry*>& Registries() {
    static std::unordered_map<World*, Registry*> map;
    return map;
}

// Owned by the world's phase hooks: when the world goes, its hooks go, and with them this.
struct Registry {
    World* world;
    std::vector<AnimationClient*> clients;
    std::vector<AnimationClient*> renderClients;
    int walking = 0;
    bool dirty = false;

    explicit Registry(World* w) : world(w) {}
    // Drops the map entry, so a later world at the same address gets a registry of its own.
    ~Registry() { Registries().erase(world); }

    // Goes by index because a client may add others while it runs, which can reallocate the
    // vector.
    template <typename F> void Walk(std::vector<AnimationClient*>& list, F&& f) {
        ++walking;
        // Clients added during the walk start next frame.
        size_t n = list.size();
        for (size_t i = 0; i < n && i < list.size(); ++i)
            if (AnimationClient* c = list[i]) f(c);
        if (--walking == 0 && dirty) {
            auto compact = [](std::vector<AnimationClient*>& v) { v.erase(std::remove(v.begin(), v.end(), nullptr), v.end()); };
            compact(clients);
            compact(renderClients);
            dirty = false;
        }
    }
};

Registry& RegistryFor(World& world) {
    auto& map = Registries();
    auto it = map.find(&world);
    if (it != map.end()) return *it->second;
    // Both hook lambdas share ownership while the map holds a plain pointer, so the registry lives
    // as long as the hooks do.
    auto reg = std::make_shared<Registry>(&world);
    map[&world] = reg.get();
    world.AddPhaseHook(FramePhase::Animation, [reg] {
        const Time& time = reg->world->time();
        reg->Walk(reg->clients, [&](AnimationClient* c) { c->StepAnimation(time); });
    });
    world.AddPhaseHook(FramePhase::Render, [reg] {
        reg->Walk(reg->renderClients, [&](AnimationClient* c) { c->PrepareRender(*reg->world); });
    });
    return *reg;
}

void Erase(Registry& r, std::vector<AnimationClient*>& v, AnimationClient* c) {
    for (auto& p : v)
        if (p == c) {
            p = nullptr;
            r.dirty = true;
        }
    // With no walk running the gap is closed at once. dirty stays set so that the second Erase
    // call in Remove tidies its list too; Remove resets it afterwards.
    if (r.walking == 0 && r.dirty) {
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    }
}

} // namespace

void AnimationSystem::Add(World& world, AnimationClient* client, bool wantsRender) {
    Registry& r = RegistryFor(world);
    // A client added twice keeps one entry, so it is not stepped twice in a frame.
    if (std::find(r.clients.begin(), r.clients.end(), client) == r.clients.end()) r.clients.push_back(client);
    if (wantsRender && std::find(r.renderClients.begin(), r.renderClients.end(), client) == r.renderClients.end())
        r.renderClients.push_back(client);
}

void AnimationSystem::Remove(World& world, AnimationClient* client) {
    auto& map = Registries();
    auto it = map.find(&world);
    if (it == map.end()) return;
    Registry& r = *it->second;
    Erase(r, r.clients, client);
    Erase(r, r.renderClients, client);
    if (r.walking == 0) r.dirty = false;
}

int AnimationSystem::ClientCount(World& world) {
    auto& map = Registries();
    auto it = map.find(&world);
    if (it == map.end()) return 0;
    return static_cast<int>(std::count_if(it->second->clients.begin(), it->second->clients.end(), [](auto* c) { return c != nullptr; }));
}

void AnimationRegistration::Set(World& world, AnimationClient* client, bool wantsRender) {
    Clear();
    world_ = &world;
    client_ = client;
    AnimationSystem::Add(world, client, wantsRender);
}

void AnimationRegistration::Clear() {
    if (world_ && client_) AnimationSystem::Remove(*world_, client_);
    world_ = nullptr;
    client_ = nullptr;
}

} // namespace engine
