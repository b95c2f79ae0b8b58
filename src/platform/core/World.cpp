#include "platform/core/World.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Assert.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/NullAudio.h"
#include "platform/core/NullHttpClient.h"
#include "platform/core/NullKeyValueStore.h"
#include "platform/core/NullRenderer.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
}

struct World::NullBackEnds {
    NullKeyValueStore store;
    SystemClock clock;
    NullHttpClient http;
    NullAudio audio;
    NullRenderer renderer;
};

World::World() : nullBackEnds_(std::make_unique<NullBackEnds>()), previousCurrent_(gCurrent) {
    services_.store = &nullBackEnds_->store;
    services_.clock = &nullBackEnds_->clock;
    services_.http = &nullBackEnds_->http;
    services_.audio = &nullBackEnds_->audio;
    services_.renderer = &nullBackEnds_->renderer;
    gCurrent = this;
}

World::~World() {
    // Tear down in a defined order: every object gets its OnDisable/OnDestroy.
    for (auto& o : objects_)
        if (!o->transform_.parent()) Destroy(o.get());
    FlushDestroyed();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    if (gCurrent == this) gCurrent = previousCurrent_;
}

World* World::Current() { return gCurrent; }

void World::Frame(float realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    time_.frameCount++;
    time_.realtimeSinceStartup += realSeconds;
    time_.unscaledDeltaTime = std::min(realSeconds, time_.maximumDeltaTime);
    time_.unscaledTime += time_.unscaledDeltaTime;
    float scaled = time_.unscaledDeltaTime * time_.timeScale;

    // 1. Input, and systems that must see the frame before any game code.
    input_.BeginFrame();
    RunPhase(FramePhase::BeginFrame);
    LD_ASSERT(services_.http, "the network slot was emptied; put the previous client back instead");
    services_.http->Poll();

    // 2. Components created since the last frame get Start before any of their steps.
    StartPending();

    // 3. Fixed steps: FixedUpdate, the simulation, then its contact events.
    fixedAccumulator_ += scaled;
    double frameEnd = time_.time + scaled;
    while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-9 && time_.timeScale > 0) {
        FixedStep();
        fixedAccumulator_ -= time_.fixedDeltaTime;
    }
    time_.time = frameEnd;
    time_.deltaTime = scaled;

    // 4. Every frame.
    StartPending();
    ForEachActive([](Component* c) { c->Update(); });

    // 5. Due timed calls, then routines whose wait is over.
    RunTimers();
    RunRoutines();

    // 6. Animation, 7. late steps.
    RunPhase(FramePhase::Animation);
    ForEachActive([](Component* c) { c->LateUpdate(); });

    // 8. Deferred destroys, then a requested scene load.
    FlushDestroyed();
    if (!pendingScene_.empty()) {
        std::string next;
        next.swap(pendingScene_);
        LoadSceneImmediate(next);
    }
    CompactComponents();
    RunPhase(FramePhase::EndFrame);

    // 9. Render.
    RunPhase(FramePhase::Render);
    LD_ASSERT(services_.renderer, "the renderer slot was emptied; put the previous renderer back instead");
    services_.renderer->Render(*this);
}

void World::FixedStep() {
    float savedDelta = time_.deltaTime;
    time_.inFixedStep = true;
    time_.fixedTime += time_.fixedDeltaTime;
    double savedTime = time_.time;
    time_.time = time_.fixedTime;
    time_.deltaTime = time_.fixedDeltaTime;
    ForEachActive([](Component* c) { c->FixedUpdate(); });
    RunPhase(FramePhase::PhysicsStep);
    RunPhase(FramePhase::PhysicsEvents);
    time_.time = savedTime;
    time_.deltaTime = savedDelta;
    time_.inFixedStep = false;
}

template <typename F> void World::ForEachActive(F&& f) {
    if (!joining_.empty()) {
        // Execution order, then registration order: a total order, so merging keeps the list
        // exactly as a full sort would leave it.
        auto RunsBefore = [](const Component* a, const Component* b) {
            return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
        };
        // The list stays in order: the few that joined are sorted and merged in, rather than
        // the whole list sorted again.
        std::sort(joining_.begin(), joining_.end(), RunsBefore);
        merged_.clear();
        merged_.reserve(running_.size() + joining_.size());
        std::merge(running_.begin(), running_.end(), joining_.begin(), joining_.end(), std::back_inserter(merged_), RunsBefore);
        running_.swap(merged_);
        joining_.clear();
    }
    // Index loop: components that join during the walk run from the next phase on. A component
    // runs while its OnEnable stands unanswered by an OnDisable, which is exactly while it and
    // its object are on; the flag lives in the component, so the walk reads no object.
    bool dropped = false;
    size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = running_[i];
        if (!c) continue;
        if (!c->enabledCalled_ || c->destroyed_) {
            LD_ASSERT(!c->isActiveAndEnabled(), "a running component is on but its OnEnable was answered");
            c->listed_ = false;
            running_[i] = nullptr;
            dropped = true;
            continue;
        }
        LD_ASSERT(c->isActiveAndEnabled(), "a running component is off but its OnEnable stands");
        f(c);
    }
    if (dropped) std::erase(running_, nullptr);
}

void World::QueueRunning(Component* c) {
    if (!c || c->listed_ || !c->started_ || c->destroyed_) return;
    c->listed_ = true;
    joining_.push_back(c);
}

void World::DropDestroyedFromLists() {
    auto gone = [](Component* c) { return c && c->destroyed_; };
    std::erase_if(pendingStart_, gone);
    std::erase_if(running_, gone);
    std::erase_if(joining_, gone);
}

void World::StartPending() {
    // Index loop: a Start may add components, which start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
            if (c->isActiveAndEnabled()) QueueRunning(c);
        }
    }
    pendingStart_.clear();
}

void World::QueueStart(Component* c) {
    if (c && !c->started_ && !c->destroyed_) pendingStart_.push_back(c);
}

void World::RunPhase(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        auto fn = list[i].fn;  // a hook may remove itself
        if (fn && *fn) (*fn)();
    }
}

int World::AddPhaseHook(FramePhase phase, std::function<void()> fn) {
    int id = nextHookId_++;
    hooks_[static_cast<int>(phase)].push_back({id, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void World::RemovePhaseHook(int id) {
    for (auto& list : hooks_)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; }), list.end());
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    if (parent) o->transform()->SetParent(parent, false);
    return o;
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    obj->destroyed_ = true;
    destroyPending_ = true;
    for (Transform* c : obj->transform_.children_) Destroy(c->gameObject());
}

void World::DestroyNow(GameObject* obj) {
    // Disable first (children before parents see their own), then destroy.
    for (auto& c : obj->components_) {
        if (c->enabledCalled_) DeliverDisable(c.get());
    }
    for (auto& c : obj->components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
        CancelTimers(c.get(), {}, true);
        StopRoutines(c.get());
    }
}

void World::FlushDestroyed() {
    // Components removed one by one are freed here too.
    while (destroyPending_) {
        destroyPending_ = false;
        std::vector<GameObject*> doomed;
        for (auto& o : objects_)
            if (o->destroyed_) doomed.push_back(o.get());
        for (GameObject* o : doomed) {
            o->activeInHierarchy_ = false;
            DestroyNow(o);
        }
        DropDestroyedFromLists();
        for (GameObject* o : doomed) {
            if (Transform* p = o->transform_.parent_) {
                auto& sib = p->children_;
                sib.erase(std::remove(sib.begin(), sib.end(), &o->transform_), sib.end());
            }
            for (Transform* c : o->transform_.children_) {
                c->parent_ = nullptr;
                c->MarkSubtreeStale();
            }
        }
        for (auto& c : components_)
            if (c && c->destroyed_) c = nullptr;
        componentsDirty_ = true;
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
                       objects_.end());
    }
    // Components removed with RemoveComponent on live objects.
    if (!componentRemovalPending_) return;
    componentRemovalPending_ = false;
    DropDestroyedFromLists();
    for (auto& o : objects_) {
        auto& cs = o->components_;
        if (std::any_of(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; })) {
            for (auto& c : components_)
                if (c && c->destroyed_ && c->gameObject_ == o.get()) c = nullptr;
            for (auto& c : cs)
                if (c->destroyed_) StopRoutines(c.get());
            cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }), cs.end());
            componentsDirty_ = true;
        }
    }
}

void World::CompactComponents() {
    if (!componentsDirty_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    componentsDirty_ = false;
}

GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->destroyed_ || o->transform_.parent() || o->name() != root) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform_.Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent()) out.push_back(o.get());
    return out;
}

void World::RegisterScene(std::string name, std::function<void(World&)> build) { scenes_[std::move(name)] = std::move(build); }

bool World::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void World::LoadScene(std::string name) {
    if (!HasScene(name)) {
        LOGE("World") << "no scene named '" << name << "'";
        return;
    }
    pendingScene_ = std::move(name);
}

void World::LoadSceneImmediate(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        LOGE("World") << "no scene named '" << name << "'";
        return;
    }
    for (auto& o : objects_)
        if (!o->transform_.parent() && !o->dontDestroy_) Destroy(o.get());
    FlushDestroyed();
    CompactComponents();
    activeScene_ = name;
    LOGI("World") << "scene " << name;
    auto build = it->second;  // the build may register scenes
    build(*this);
}

void World::RegisterComponent(Component* c) {
    components_.push_back(c);
    c->seq_ = componentSeq_++;
    c->order_ = c->ExecutionOrder();
    QueueStart(c);
}

void World::DeliverDisable(Component* c) {
    c->enabledCalled_ = false;
    StopRoutines(c);
    c->OnDisable();
}

void World::AddTimer(Component* owner, std::string_view name, float delay, float rate, std::function<void()> fn) {
    LD_ASSERT(owner, "a timed call needs an owner: schedule it through the component it belongs to");
    LD_ASSERT(fn, "a timed call was scheduled with nothing to call");
    if (!fn || !owner || owner->destroyed_) return;
    auto named = timerNames_.find(name);
    if (named == timerNames_.end()) named = timerNames_.emplace(name).first;
    timers_.push_back({owner, &*named, time_.time + std::max(0.0f, delay), rate, std::move(fn), timerSeq_++});
}

void World::CancelTimers(const Component* owner, std::string_view name, bool all) {
    for (auto& t : timers_)
        if (t.owner == owner && (all || *t.name == name)) t.dead = true;
}

bool World::HasTimer(const Component* owner, std::string_view name, bool any) const {
    for (const auto& t : timers_)
        if (!t.dead && t.owner == owner && (any || *t.name == name)) return true;
    return false;
}

std::vector<World::Timer>::iterator World::FindTimer(uint64_t seq) {
    auto it = std::lower_bound(timers_.begin(), timers_.end(), seq, [](const Timer& t, uint64_t s) { return t.seq < s; });
    return it != timers_.end() && it->seq == seq ? it : timers_.end();
}

void World::RunTimers() {
    double now = time_.time;
    // Fire in due order; calls added while firing wait for a later frame.
    std::vector<size_t>& due = dueTimers_;
    due.clear();
    for (size_t i = 0; i < timers_.size(); ++i)
        if (!timers_[i].dead && timers_[i].due <= now + 1e-9) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        if (timers_[a].due != timers_[b].due) return timers_[a].due < timers_[b].due;
        return timers_[a].seq < timers_[b].seq;
    });
    std::vector<uint64_t>& seqs = dueSeqs_;
    seqs.clear();
    for (size_t i : due) seqs.push_back(timers_[i].seq);
    for (uint64_t seq : seqs) {
        auto it = FindTimer(seq);
        if (it == timers_.end() || it->dead) continue;
        // The call may add timers (timers_ may move) or cancel this one, so it runs from a local.
        std::function<void()> fn = std::move(it->fn);
        bool repeats = it->rate > 0;
        if (repeats) {
            it->due += it->rate;
            if (it->due <= now) it->due = now + it->rate;
        } else {
            it->dead = true;
        }
        fn();
        if (repeats) {
            it = FindTimer(seq);
            if (it != timers_.end() && !it->dead) it->fn = std::move(fn);
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }), timers_.end());
}

int World::StartRoutine(Component* owner, Routine routine) {
    LD_ASSERT(owner, "a routine needs an owner: start it through the component it belongs to");
    LD_ASSERT(!owner || !owner->destroyed_, "a routine was started on a destroyed component; it never runs");
    LD_ASSERT(!owner || owner->destroyed_ || owner->isActiveAndEnabled(),
              "a routine was started on a hidden object or a disabled component; it never runs");
    // Release builds: such a routine is dropped without running (an empty one is not a mistake).
    if (!routine.Valid() || !owner || !owner->isActiveAndEnabled()) return 0;
    auto state = std::make_unique<RoutineState>();
    Routine::Handle h = routine.Release();
    h.promise().root = state.get();
    state->leaf = h;
    int id = nextRoutineId_++;
    size_t index = routines_.size();
    routines_.push_back({owner, id, h, std::move(state)});
    // Runs at once up to its first wait. Routines it starts go after it, and one that ends at
    // once is erased before its start returns, so `index` still names this entry.
    Resume(index);
    if (!routines_[index].handle) {
        routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(index));
        return 0;
    }
    return id;
}

void World::Resume(size_t index) {
    RoutineState* st = routines_[index].state.get();
    st->running = true;
    st->leaf.resume();  // may start routines (routines_ may move): do not hold on to the entry
    st->running = false;
    RoutineEntry& r = routines_[index];
    if (st->done || st->stopped) {
        r.handle.destroy();
        r.handle = {};
    }
}

void World::Stop(RoutineEntry& r) {
    if (!r.handle) return;
    // A routine that stops itself is on the stack below us: its frame goes when it gets back
    // to Resume.
    if (r.state->running) {
        r.state->stopped = true;
        return;
    }
    r.handle.destroy();
    r.handle = {};
}

void World::StopRoutine(const Component* owner, int id) {
    for (auto& r : routines_)
        if (r.owner == owner && r.id == id) Stop(r);
}

void World::StopRoutines(const Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) Stop(r);
}

void World::RunRoutines() {
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& r = routines_[i];
        if (!r.handle || r.state->done || r.state->stopped) continue;
        // An object destroyed this frame keeps its routines until the frame's end, asleep.
        if (r.owner->gameObject()->IsDestroyed()) continue;
        if (!r.state->ready || !r.state->ready()) continue;
        r.state->ready = nullptr;
        Resume(i);
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

} // namespace engine
