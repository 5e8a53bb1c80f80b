/*
 * Drives frames and decides when components wake, start, update and die. A registered component is
 * woken once its object is active, queued for Start, and from then on updated through an index
 * loop over components_, where destroyed entries leave null holes. Destroys asked for inside a
 * frame, callback or construction scope are only queued, and FlushDestroys carries them out later.
 * Routines are advanced once per frame between Update and LateUpdate, and their coroutine frames
 * are freed only while none is running. Scene loads come last in the frame.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Each World saves the previous one and restores it when destroyed, so nested worlds must end in
// reverse order.
World* currentWorld = nullptr;

// While a callback runs, destroys wait (an object may destroy itself in its own Awake).
template <typename F>
void InCallback(const Component& c, const char* what, F&& f) {
    World::CallbackScope scope(World::Get());
    Guarded(c, what, std::forward<F>(f));
}

template <typename T>
void EraseValue(std::vector<T*>& v, const T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

World::World() : previous_(currentWorld) { currentWorld = this; }

World::~World() {
    // Objects go while the systems still exist and this world is still current, since their last
    // callbacks and notices need both.
    DestroyAll();
    systems_.clear();
    currentWorld = previous_;
    // What was posted for this run must not run in the next one.
    if (previous_ == nullptr) MainThreadActions().Clear();
}

MainThreadQueue& World::MainThreadActions() {
    static auto* queue = new MainThreadQueue;  // never destroyed, see the header
    return *queue;
}

World* World::Current() { return currentWorld; }

World& World::Get() {
    if (currentWorld == nullptr) {
        std::fputs("engine: no world is running\n", stderr);
        std::abort();
    }
    return *currentWorld;
}

// ---- frame ---------------------------------------------------------------

template <typename F>
void World::ForEachLive(F&& f) {
    // The count is fixed first, so components added by a callback wait for the next pass. Indexing
    // stays valid when the vector grows, which iterators would not.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c == nullptr || !c->live_ || !c->started_ || c->destroyed_ || c->owner_->destroyed_) continue;
        f(*c);
    }
}

void World::Step(float dt) {
    // Written as a negated test so that NaN also becomes 0; dt < 0 would let it through.
    if (!(dt >= 0.0f)) dt = 0.0f;
    // With a limit of 1/3, a stall of 2 seconds advances the unscaled clock by 1/3 and, at time
    // scale 0.5, the scaled one by 1/6.
    dt = std::min(dt, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += static_cast<double>(dt);
    time_.time += static_cast<double>(time_.deltaTime);
    ++time_.frameCount;

    // From here until it is cleared, destroys are queued and load requests wait for the end of the
    // frame.
    inFrame_ = true;
    for (auto& s : systems_) s->BeginFrame(*this);
    // Comes before RunStarts, so active components these actions create get their Start in this
    // same frame.
    MainThreadActions().DrainAll();
    RunStarts();
    for (auto& s : systems_) s->BeforeUpdate(*this);
    ForEachLive([](Component& c) { InCallback(c, "Update", [&] { c.Update(); }); });
    TickRoutines();
    for (auto& s : systems_) s->AfterUpdate(*this);
    ForEachLive([](Component& c) { InCallback(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    for (auto& s : systems_) s->AfterLateUpdate(*this);
    // Runs before the scene loads, so what was destroyed this frame is gone before a new scene is
    // built.
    FlushDestroys();
    ProcessSceneLoads();
    inFrame_ = false;
}

void World::Render() {
    for (auto& s : systems_) s->Render(*this);
}

void World::SetApplicationPaused(bool paused) {
    if (applicationPaused_ == paused) return;
    CallbackScope scope(*this);
    // Set before the callbacks, so a nested call with the same value returns at once.
    applicationPaused_ = paused;
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // Does not ask for started_, unlike ForEachLive: a live component hears of the pause even
        // before its Start.
        if (c == nullptr || !c->live_ || c->destroyed_) continue;
        InCallback(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void World::NotifyApplicationQuit() {
    if (quitNotified_) return;
    // Set first, so a quit callback that calls this again cannot repeat the round.
    quitNotified_ = true;
    CallbackScope scope(*this);
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c == nullptr || !c->live_ || c->destroyed_) continue;
        Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
}

void World::RunStarts() {
    // A borrowed list keeps its room between frames (should a Start run the
    // starts again, that run gets an empty one).
    std::vector<Component*> batch = std::move(startBatch_);
    batch.clear();
    // Takes the whole queue, so components woken by a Start wait for the next run instead of
    // lengthening this one.
    batch.swap(pendingStarts_);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        if (c == nullptr || c->destroyed_ || c->started_) continue;
        if (!c->live_ || c->owner_->destroyed_) {
            pendingStarts_.push_back(c);  // starts when it goes live
            continue;
        }
        // Set before the call, so neither a nested run nor a failing Start can start the component
        // twice.
        c->started_ = true;
        c->startQueued_ = false;
        InCallback(*c, "Start", [&] { c->Start(); });
    }
    batch.clear();
    startBatch_ = std::move(batch);
}

// ---- objects -------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    GameObject& ref = *object;
    // The list holds pointers, so the reference stays good when it grows.
    objects_.push_back(std::move(object));
    if (parent != nullptr) ref.transform_.SetParent(&parent->transform_);
    return ref;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_) {
        if (o->transform_.Parent() == nullptr) roots.push_back(o.get());
    }
    return roots;
}

// Scans in list order and returns the first active match; with duplicate names the earlier object
// wins.
GameObject* World::Find(const std::string& name) const {
    for (const auto& o : objects_) {
        if (o->name_ == name && o->activeInHierarchy_ && !o->destroyed_) return o.get();
    }
    return nullptr;
}

void World::Register(Component& component) {
    CallbackScope scope(*this);
    // Lets FinishComponent clear the slot without a search. FlushDestroys renumbers when it
    // compacts the list.
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    // On an inactive object the component stays asleep until OnHierarchyActiveChanged wakes it.
    if (component.owner_->activeInHierarchy_) Wake(component);
}

World::CallbackScope::CallbackScope(World& world) : world_(world) { ++world_.callbackDepth_; }

// What a callback destroys goes at the end of the frame (outside frames, at the
// next one), so a reference the caller still holds stays valid until then.
World::CallbackScope::~CallbackScope() { --world_.callbackDepth_; }

World::ConstructionScope::ConstructionScope(World& world) : world_(world) { ++world_.constructionDepth_; }

World::ConstructionScope::~ConstructionScope() {
    // With nested scopes only the outermost one wakes anything.
    if (--world_.constructionDepth_ > 0) return;
    // Wake in creation order; Awake may create more objects, which wake at once.
    std::vector<Component*> batch;
    batch.swap(world_.deferredWake_);
    {
        // Held over the whole batch, so an object destroyed by one Awake is only queued and the
        // pointers still ahead stay valid.
        CallbackScope scope(world_);
        for (Component* c : batch) {
            // An earlier Awake in the batch may have destroyed or woken this component, or
            // deactivated its object. In the last case it wakes on activation.
            if (c->destroyed_ || c->awoken_ || !c->owner_->activeInHierarchy_) continue;
            world_.Wake(*c);
        }
    }
}

void World::Wake(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    if (constructionDepth_ > 0) {
        // An object switched on more than once during construction must still be listed once.
        if (std::find(deferredWake_.begin(), deferredWake_.end(), &c) == deferredWake_.end()) deferredWake_.push_back(&c);
        return;
    }
    // Set before the callback, so activating the object again from within Awake cannot run it
    // twice.
    c.awoken_ = true;
    InCallback(c, "Awake", [&] { c.Awake(); });
    if (!c.startQueued_ && !c.started_) {
        c.startQueued_ = true;
        pendingStarts_.push_back(&c);
    }
    // OnEnable thus follows Awake directly, while Start waits for RunStarts.
    RefreshLive(c);
}

void World::RefreshLive(Component& c) {
    CallbackScope scope(*this);
    const bool should = c.awoken_ && c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy_;
    // Makes repeated calls harmless: callbacks run only when the state really changes.
    if (should == c.live_) return;
    c.live_ = should;
    LayoutVersion::Bump();
    if (should) {
        // Systems hear of it before OnEnable and, on the way out, after OnDisable, so both
        // callbacks run while the systems know the component.
        for (auto& s : systems_) s->ComponentLiveChanged(c, true);
        InCallback(c, "OnEnable", [&] { c.OnEnable(); });
    } else {
        InCallback(c, "OnDisable", [&] { c.OnDisable(); });
        for (auto& s : systems_) s->ComponentLiveChanged(c, false);
    }
}

void World::OnHierarchyActiveChanged(GameObject& object) {
    CallbackScope scope(*this);
    const bool active = object.activeInHierarchy_;
    // Index loop: a callback may add components to this object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (active) {
            if (!c.awoken_) {
                // First activation: Wake runs Awake and then goes through RefreshLive itself.
                Wake(c);
            } else {
                RefreshLive(c);
            }
        } else {
            RefreshLive(c);
            StopRoutinesOf(c);  // deactivating an object ends its routines
        }
    }
}

void World::QueueDestroy(GameObject& object) {
    if (object.destroyed_) return;
    // Called by code outside any frame or callback (tools, tests): gone at once.
    const bool now = !inFrame_ && callbackDepth_ == 0 && constructionDepth_ == 0 && !flushing_;
    QueueTree(object);
    if (now) FlushDestroys();
}

void World::QueueTree(GameObject& object) {
    if (object.destroyed_) return;
    // The whole tree is marked at once, so Find and the update loops skip it for the rest of the
    // frame although its memory stays until the flush.
    object.destroyed_ = true;
    LayoutVersion::Bump();
    destroyObjects_.push_back(&object);
    for (Transform* child : object.transform_.Children()) QueueTree(child->gameObject());
}

void World::QueueDestroy(Component& component) {
    if (component.destroyed_) return;
    const bool now = !inFrame_ && callbackDepth_ == 0 && constructionDepth_ == 0 && !flushing_;
    // destroyed_ stays unset until FinishComponent, which needs it clear to call OnDestroy; until
    // then the component keeps updating. A second request adds a second entry, and both are erased
    // together.
    destroyComponents_.push_back(&component);
    if (now) FlushDestroys();
}

// Takes a component out of service: OnDisable, then the systems, its routines and OnDestroy, and
// at the end its pointer leaves each list that could still reach it. The caller frees the memory.
void World::FinishComponent(Component& c) {
    if (c.live_) {
        c.live_ = false;
        LayoutVersion::Bump();
        InCallback(c, "OnDisable", [&] { c.OnDisable(); });
        for (auto& s : systems_) s->ComponentLiveChanged(c, false);
    }
    StopRoutinesOf(c);
    // A component that never woke gets no OnDestroy.
    if (c.awoken_ && !c.destroyed_) {
        c.destroyed_ = true;
        InCallback(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    c.destroyed_ = true;
    StopRoutinesOf(c);  // OnDestroy may have started one
    // Leaves a hole instead of erasing, because an index loop over the list may be under way and
    // must not skip a shifted entry.
    if (c.registryIndex_ < components_.size() && components_[c.registryIndex_] == &c) components_[c.registryIndex_] = nullptr;
    EraseValue(pendingStarts_, &c);
    EraseValue(deferredWake_, &c);
    EraseValue(destroyComponents_, &c);
}

void World::DestroyNow(GameObject& object) {
    object.destroyed_ = true;
    // A copy, since each child removes itself from the real list as it goes.
    const std::vector<Transform*> children = object.transform_.Children();
    for (Transform* child : children) DestroyNow(child->gameObject());
    // Indexed, with the size read again each time, because a callback may add components to this
    // object.
    for (std::size_t i = 0; i < object.components_.size(); ++i) FinishComponent(*object.components_[i]);
    // OnDestroy may have parented new objects here: they go too.
    while (!object.transform_.Children().empty()) DestroyNow(object.transform_.Children().back()->gameObject());
    for (Transform* child : object.transform_.Children()) child->parent_ = nullptr;
    object.transform_.Detach();
    EraseValue(destroyObjects_, &object);
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    // Frees the object and its transform, so neither may be touched after this.
    if (it != objects_.end()) objects_.erase(it);
}

void World::FlushDestroys() {
    // A call made by a callback during the flush returns here; the outer loop picks up whatever
    // was queued.
    if (flushing_) return;
    flushing_ = true;
    for (auto& s : systems_) {
        // Systems are told while the doomed objects still exist.
        if (!destroyObjects_.empty() || !destroyComponents_.empty()) s->EndFrame(*this);
    }
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        if (!destroyComponents_.empty()) {
            Component* c = destroyComponents_.back();
            // Also removes c from destroyComponents_, which is what lets this loop end.
            FinishComponent(*c);
            auto& list = c->owner_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
            continue;
        }
        // Takes the children along, with their own queue entries: for A with child B, queued as A,
        // B, one call empties the list.
        DestroyNow(*destroyObjects_.front());
    }
    flushing_ = false;
    ReapRoutines();
    // Compact the update list once holes pile up.
    const auto holes = static_cast<std::size_t>(std::count(components_.begin(), components_.end(), nullptr));
    // 33 holes among 100 entries compact, as 132 > 100; among 200 they stay. This spares small or
    // mostly full lists the renumbering.
    if (holes > 32 && holes * 4 > components_.size()) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    }
}

void World::DestroyAll() {
    const bool wasInFrame = inFrame_;
    // Makes destroys requested by the callbacks queue up instead of starting a flush in the middle
    // of this teardown.
    inFrame_ = true;
    // Looks at the list anew each time, because OnDestroy may create objects, and these must go
    // too.
    while (!objects_.empty()) {
        GameObject& root = objects_.front()->transform_.Root().gameObject();
        DestroyNow(root);
    }
    destroyObjects_.clear();
    destroyComponents_.clear();
    ReapRoutines();
    components_.clear();
    pendingStarts_.clear();
    deferredWake_.clear();
    inFrame_ = wasInFrame;
}

// ---- routines ------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    if (!owner.owner_->activeInHierarchy_ || owner.destroyed_) {
        Log::Warning("A routine cannot start while its object '" + owner.owner_->name_ + "' is inactive");
        return {};
    }
    // Release hands the coroutine to the record, and ReapRoutines destroys it. The record sits
    // behind a pointer, so rec survives growth of the list.
    auto record = std::make_unique<RoutineRecord>(RoutineRecord{++nextRoutineId_, &owner, routine.Release()});
    RoutineRecord& rec = *record;
    routines_.push_back(std::move(record));
    CallbackScope scope(*this);
    rec.running = true;
    // Runs up to the first wait inside this call. The running flag keeps the coroutine from being
    // freed if it stops itself or its owner meanwhile.
    rec.top.resume();
    rec.running = false;
    // Copied out now, because the reap below may free rec.
    const RoutineHandle handle{rec.id};
    FinishIfDone(rec);
    if (rec.stopped) ReapRoutines();
    return handle;
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r->id == handle.id) {
            r->stopped = true;
            break;
        }
    }
    // While any routine is executing, the stopped one is only marked; a later reap frees it.
    bool anyRunning = false;
    for (auto& r : routines_) anyRunning = anyRunning || r->running;
    if (!anyRunning) ReapRoutines();
}

void World::StopRoutinesOf(const Component& owner) {
    bool any = false;
    for (auto& r : routines_) {
        if (r->owner == &owner && !r->stopped) {
            r->stopped = true;
            any = true;
        }
    }
    if (!any) return;
    bool anyRunning = false;
    for (auto& r : routines_) anyRunning = anyRunning || r->running;
    if (!anyRunning) ReapRoutines();
}

std::size_t World::RunningRoutines() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const auto& r) { return !r->stopped && !r->top.done(); }));
}

void World::FinishIfDone(RoutineRecord& rec) {
    if (!rec.top.done()) return;
    // An exception that left the coroutine is kept in its promise and surfaces here as a log line;
    // the routine then counts as finished.
    if (rec.top.promise().error) {
        try {
            std::rethrow_exception(rec.top.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine failed: ") + e.what());
        } catch (...) {
            Log::Error("Routine failed");
        }
    }
    rec.stopped = true;
}

bool World::WaitOver(const RoutineWait& wait) const {
    using K = RoutineWait::Kind;
    if (wait.kind == K::Ready) return true;
    // A wait on a child never ends by itself; TickRoutine clears it when the child is done.
    if (wait.kind == K::Child) return false;
    // A wait begun in frame 10 is first tested in frame 11, even if its time is already up.
    if (wait.frame >= time_.frameCount) return false;  // never in the frame the wait began
    switch (wait.kind) {
        case K::NextFrame: return true;
        case K::ScaledTime: return time_.time >= wait.until;
        case K::RealTime: return time_.unscaledTime >= wait.until;
        // Without a predicate, Until never ends, while While is over at once.
        case K::Until: return wait.predicate && wait.predicate();
        case K::While: return !wait.predicate || !wait.predicate();
        default: return true;
    }
}

void World::TickRoutine(RoutineRecord& rec) {
    // Only the innermost awaited child can go on, so the walk starts there and climbs as children
    // finish.
    Routine::Handle leaf = rec.top;
    while (leaf.promise().child) leaf = leaf.promise().child;
    rec.running = true;
    for (;;) {
        bool over = false;
        try {
            over = WaitOver(leaf.promise().wait);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine wait failed: ") + e.what());
            // A predicate that throws ends the whole routine, or it would fail again every frame.
            rec.stopped = true;
            break;
        }
        if (!over) break;
        // Cleared before resuming, because the coroutine sets its next wait while it runs.
        leaf.promise().wait = {};
        leaf.resume();
        // The routine was stopped from within, so its parents must not be resumed.
        if (rec.stopped) break;
        if (!leaf.done()) break;  // waits again, from the next frame on
        if (leaf == rec.top) break;
        Routine::Handle parent = leaf.promise().parent;
        parent.promise().child = {};
        parent.promise().wait = {};
        leaf = parent;  // a finished child resumes its parent in the same frame
    }
    rec.running = false;
    FinishIfDone(rec);
}

void World::TickRoutines() {
    // Routines started during this pass have already run to their first wait, so they are first
    // ticked next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord* rec = routines_[i].get();
        if (rec->stopped) continue;
        if (rec->owner->destroyed_ || rec->owner->owner_->destroyed_) continue;
        TickRoutine(*rec);
    }
    ReapRoutines();
}

void World::ReapRoutines() {
    // Frames are destroyed only when none is executing.
    for (auto& r : routines_) {
        if (r->running) return;
    }
    // Borrowed list: destroying a frame may stop routines and land here again.
    std::vector<std::unique_ptr<RoutineRecord>> dead = std::move(deadRoutines_);
    dead.clear();
    for (auto& r : routines_) {
        if (r->stopped) dead.push_back(std::move(r));
    }
    if (!dead.empty()) {
        // The dead records leave the list before any coroutine is destroyed, so destructors that
        // stop routines see only the remaining ones.
        std::erase_if(routines_, [](const auto& r) { return r == nullptr; });
        for (auto& r : dead) {
            if (r->top) r->top.destroy();  // destroys awaited children with it
        }
        dead.clear();
    }
    deadRoutines_ = std::move(dead);
}

// ---- scenes --------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool World::RequestLoad(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Unknown scene '" + name + "'");
        return false;
    }
    // Holds one name, so the last request in a frame wins.
    pendingLoad_ = name;
    if (!inFrame_) ProcessSceneLoads();
    return true;
}

std::shared_ptr<AsyncSceneLoad> World::RequestLoadAsync(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Unknown scene '" + name + "'");
        return nullptr;
    }
    auto op = std::make_shared<AsyncSceneLoad>(name);
    asyncLoads_.push_back(op);
    return op;
}

bool World::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Unknown scene '" + name + "'");
        return false;
    }
    if (inFrame_) return RequestLoad(name);
    LoadSceneInternal(name);
    return true;
}

void World::ProcessSceneLoads() {
    // One background load advances at a time, in the order asked.
    if (!asyncLoads_.empty()) {
        auto op = asyncLoads_.front();
        // The first pass only raises progress to 0.9; activation comes on a later pass, once
        // allowed. Until then this load also holds back those behind it.
        if (op->progress_ < 0.9f) {
            op->progress_ = 0.9f;
        } else if (op->allowActivation_) {
            // Removed before loading, so requests made by the builder join a list without it; op
            // keeps the load alive.
            asyncLoads_.erase(asyncLoads_.begin());
            LoadSceneInternal(op->name_);
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
    if (!pendingLoad_.empty()) {
        // Emptied before loading, so a load requested by the builder is kept for a later pass.
        const std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        LoadSceneInternal(name);
    }
}

void World::LoadSceneInternal(const std::string& name) {
    const bool wasInFrame = inFrame_;
    inFrame_ = true;
    for (GameObject* root : RootObjects()) {
        // Persistent roots stay with their whole tree. A persistent object below another root gets
        // no such check and goes with that root.
        if (!root->persistent_) DestroyNow(*root);
    }
    ReapRoutines();
    activeScene_ = name;
    ++sceneLoads_;
    {
        // Awake waits for this block to end, so it sees the finished scene. If the builder throws
        // a standard exception, what it built so far still wakes.
        ConstructionScope scope(*this);
        const SceneBuilder builder = scenes_.at(name);  // a builder may register scenes
        try {
            builder();
        } catch (const std::exception& e) {
            Log::Error("Building scene '" + name + "' failed: " + e.what());
        }
    }
    inFrame_ = wasInFrame;
    // Raised after the scope has closed, so listeners find the active components already awake,
    // though not yet started.
    if (sceneLoaded_.HasListeners()) sceneLoaded_.Raise(name);
}

}  // namespace engine
