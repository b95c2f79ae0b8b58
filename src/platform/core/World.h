#pragma once
// The world runs the frame. It owns every scene object, the clocks, the timed calls and
// routines, the scene list and the platform services, and spells out the order of a frame in
// Frame(). Tests drive it with fixed frame lengths; the window drives it with measured ones.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

namespace engine {

class KeyValueStore;
class Clock;
class HttpClient;
class AudioSystem;
class Renderer;
class TextRasterizer;

// The platform back ends the game reaches through the world. Every pointer but `text` is set:
// a world starts with its own null back ends (a store that keeps nothing, the system clock, no
// network, silence, no picture) and the app or a test puts real ones in their place; code that
// borrows a slot for a while puts the previous pointer back, never nullptr. `text` may stay
// null: its interface belongs to the UI, which falls back to its own headless rasteriser.
struct PlatformServices {
    KeyValueStore* store = nullptr;
    Clock* clock = nullptr;
    HttpClient* http = nullptr;
    AudioSystem* audio = nullptr;
    Renderer* renderer = nullptr;
    TextRasterizer* text = nullptr;
    std::string dataDir;
    std::string contentDir;
};

// Hooks that back ends and systems register to run at fixed points of the frame.
enum class FramePhase {
    BeginFrame,      // after input, before anything else
    PhysicsStep,     // once per fixed step, after FixedUpdate: step the simulation
    PhysicsEvents,   // once per fixed step, after the simulation: deliver contacts
    Animation,       // after Update, timed calls and routines
    EndFrame,        // after LateUpdate and deferred destroys
    Render,          // last
    Count
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game's static helpers reach (the last one constructed and still alive).
    static World* Current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    PlatformServices& services() { return services_; }

    // One frame of `realSeconds` of wall time: input, fixed steps (FixedUpdate, physics,
    // contacts), Start for new components, Update, timed calls and routines, animation,
    // LateUpdate, deferred destroys and scene loads, render.
    void Frame(float realSeconds);
    // Runs only the fixed-step channel once, for tests that drive physics directly.
    void FixedStep();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Marks the object and its descendants; they go at the end of the frame.
    void Destroy(GameObject* obj);
    // Removes everything marked now (the frame does this itself at its end).
    void FlushDestroyed();
    // A root object by name, or a path from a root ("Canvas/PageMenu/Play").
    GameObject* Find(std::string_view path) const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy_))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;

    // Scenes are built in code: a name and the function that creates its objects.
    void RegisterScene(std::string name, std::function<void(World&)> build);
    bool HasScene(std::string_view name) const;
    // Loads at the end of this frame: every object not kept by DontDestroyOnLoad goes, then
    // the scene's build function runs. An unknown name is logged and ignored.
    void LoadScene(std::string name);
    // Loads now (start-up and tests).
    void LoadSceneImmediate(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }

    // A hook runs at its phase every frame (or every fixed step) until the id is removed.
    int AddPhaseHook(FramePhase phase, std::function<void()> fn);
    void RemovePhaseHook(int id);

    // Internal bookkeeping used by Component and GameObject.
    void RegisterComponent(Component* c);
    // The component may start now: it was added, or it or its object was switched on.
    void QueueStart(Component* c);
    // A component left a live object; the end of the frame frees it.
    void MarkComponentRemoved() { componentRemovalPending_ = true; }
    // A started component may run its steps again (it or its object was switched on).
    void QueueRunning(Component* c);
    void AddTimer(Component* owner, std::string_view name, float delay, float rate, std::function<void()> fn);
    void CancelTimers(const Component* owner, std::string_view name, bool all);
    bool HasTimer(const Component* owner, std::string_view name, bool any) const;
    int StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const Component* owner, int id);
    void StopRoutines(const Component* owner);

    // Delivered by the physics back end during its event phase.
    void DeliverDisable(Component* c);

private:
    struct Timer {
        Component* owner;
        const std::string* name;  // interned in timerNames_: scheduling copies no string
        double due;
        float rate;  // <= 0: once
        // Moved out while it runs (a move never allocates) and back in when it repeats.
        std::function<void()> fn;
        uint64_t seq;  // rises along timers_, which only appends and erases in order
        bool dead = false;
    };
    struct RoutineEntry {
        Component* owner;
        int id;
        Routine::Handle handle;
        std::unique_ptr<RoutineState> state;
    };
    struct Hook {
        int id;
        std::shared_ptr<std::function<void()>> fn;  // shared: a running hook may remove itself
    };

    void RunPhase(FramePhase phase);
    void StartPending();
    void RunTimers();
    void RunRoutines();
    // Runs routines_[index] to its next wait and frees it if it ended or was stopped meanwhile.
    void Resume(size_t index);
    // Frees a routine's frames now, or marks it when it is the one running.
    void Stop(RoutineEntry& r);
    void DestroyNow(GameObject* obj);
    void CompactComponents();
    template <typename F> void ForEachActive(F&& f);

    Time time_;
    Input input_;
    // The back ends a world starts with; declared before services_, which points into them.
    struct NullBackEnds;
    std::unique_ptr<NullBackEnds> nullBackEnds_;
    PlatformServices services_;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // in execution order; nulls compacted at frame end
    bool componentsDirty_ = false;
    // Components that may start at the next start pass. The pass looks at these only, not at
    // every component: a pool of hidden objects costs nothing until an object is shown (which
    // queues its components again).
    std::vector<Component*> pendingStart_;
    bool componentRemovalPending_ = false;
    // The started components whose steps run, in execution order; the phases walk these only,
    // so hidden objects (a pool of track segments) cost nothing per frame. A component that is
    // found switched off leaves the list and joins it again when switched back on.
    std::vector<Component*> running_;
    std::vector<Component*> joining_;
    std::vector<Component*> merged_;  // reused when joining_ is merged into running_
    uint64_t componentSeq_ = 0;
    void DropDestroyedFromLists();
    std::vector<Timer> timers_;
    std::vector<size_t> dueTimers_;    // reused by RunTimers
    std::vector<uint64_t> dueSeqs_;
    uint64_t timerSeq_ = 0;
    std::set<std::string, std::less<>> timerNames_;  // every timed-call name seen; nodes stay put
    std::vector<Timer>::iterator FindTimer(uint64_t seq);
    std::vector<RoutineEntry> routines_;
    int nextRoutineId_ = 1;
    std::vector<Hook> hooks_[static_cast<int>(FramePhase::Count)];
    int nextHookId_ = 1;
    bool destroyPending_ = false;

    std::map<std::string, std::function<void(World&)>, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    World* previousCurrent_ = nullptr;
};

} // namespace engine
