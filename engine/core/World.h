#pragma once
// The running engine: every object, the frame's order of calls, time,
// routines, scenes and the engine modules. One world runs at a time; tests
// make their own.
//
// Frame order (Step): time advances; systems' BeginFrame; main-thread actions
// (until none is left: one posted by a running action runs in the same frame);
// Start of components waiting for it; systems' BeforeUpdate (physics and
// contacts); Update; routines; systems' AfterUpdate; LateUpdate; systems'
// AfterLateUpdate; then destroys, and a pending scene load.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that is running; null when none.
    [[nodiscard]] static World* Current();
    [[nodiscard]] static World& Get();  // aborts with a message when none

    // Runs one frame of unscaled duration dt (seconds).
    void Step(float dt);
    // Asks the systems to draw.
    void Render();

    [[nodiscard]] TimeState& Clock() { return time_; }
    [[nodiscard]] const TimeState& Clock() const { return time_; }
    // The one main-thread queue: any thread posts, Step drains it. It outlives
    // every world (worker threads may still post while the process exits);
    // the outermost world drops what is left when it goes.
    [[nodiscard]] static MainThreadQueue& MainThreadActions();
    [[nodiscard]] MainThreadQueue& MainThread() { return MainThreadActions(); }

    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        static_assert(std::is_base_of_v<System, T>);
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <typename T>
    [[nodiscard]] T* GetSystem() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // Application focus: the game goes to the background or comes back.
    void SetApplicationPaused(bool paused);
    [[nodiscard]] bool ApplicationPaused() const { return applicationPaused_; }
    // The app is quitting: every live component's OnApplicationQuit, once.
    void NotifyApplicationQuit();

    // Objects and components. Roots in creation order.
    [[nodiscard]] std::vector<GameObject*> RootObjects() const;
    [[nodiscard]] std::size_t ObjectCount() const { return objects_.size(); }
    [[nodiscard]] GameObject* Find(const std::string& name) const;  // first active object with this name

    // Destroys every object at once, survivors included (shutdown, tests).
    void DestroyAll();

    // Building a tree of objects: Awake and OnEnable wait until the outermost
    // scope closes, so components can find each other as a template made them.
    class ConstructionScope {
    public:
        explicit ConstructionScope(World& world);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& world_;
    };

    // While alive, destroys wait until it ends (callbacks run inside one).
    class CallbackScope {
    public:
        explicit CallbackScope(World& world);
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        World& world_;
    };

    // Routines, used through Component.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    [[nodiscard]] std::size_t RunningRoutines() const;

    // Scenes, used through SceneManager.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    [[nodiscard]] bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    bool RequestLoad(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> RequestLoadAsync(const std::string& name);
    [[nodiscard]] const std::string& ActiveSceneName() const { return activeScene_; }
    // Scenes built so far, this world's first included (the same scene built again counts).
    [[nodiscard]] std::uint64_t SceneLoads() const { return sceneLoads_; }
    EventSink<const std::string&>& SceneLoaded() { return sceneLoaded_; }
    // Builds the named scene now (start-up); false for an unknown name.
    bool LoadSceneNow(const std::string& name);

private:
    friend class GameObject;
    friend class Component;

    struct RoutineRecord {
        std::uint64_t id;
        Component* owner;
        Routine::Handle top;
        bool running = false;
        bool stopped = false;
    };

    GameObject& CreateObject(std::string name, GameObject* parent);
    void Register(Component& component);
    void Wake(Component& component);
    void RefreshLive(Component& component);
    void RefreshLiveInTree(GameObject& object);
    void OnHierarchyActiveChanged(GameObject& object);
    void QueueDestroy(GameObject& object);
    void QueueTree(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void FinishComponent(Component& component);
    void FlushDestroys();
    void RunStarts();
    void TickRoutines();
    void TickRoutine(RoutineRecord& record);
    // A routine that ran to its end is stopped; an exception it ended with is logged.
    void FinishIfDone(RoutineRecord& record);
    [[nodiscard]] bool WaitOver(const RoutineWait& wait) const;
    void ReapRoutines();
    void ProcessSceneLoads();
    void LoadSceneInternal(const std::string& name);
    template <typename F>
    void ForEachLive(F&& f);

    TimeState time_;
    std::vector<std::unique_ptr<System>> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startBatch_;  // kept for its room
    std::vector<Component*> deferredWake_;
    int constructionDepth_ = 0;
    int callbackDepth_ = 0;
    bool flushing_ = false;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    bool inFrame_ = false;

    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::vector<std::unique_ptr<RoutineRecord>> deadRoutines_;  // kept for its room
    std::uint64_t nextRoutineId_ = 0;

    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::uint64_t sceneLoads_ = 0;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
    Event<const std::string&> sceneLoaded_;

    bool applicationPaused_ = false;
    bool quitNotified_ = false;
    World* previous_ = nullptr;
};

}  // namespace engine
