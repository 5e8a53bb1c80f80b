/*
 * Switches scenes directly or in two steps, with one shared State holding the flags and pending
 * callbacks. PreloadScene stores the callbacks and starts a routine that loads with activation
 * held back; ActivatePreloadedScene then lets the scene in. Both ways end in SceneLoaded, which
 * hands the scene name to the waiting callback once. There is one slot for that callback, so a
 * later load request replaces it.
 */
#include "game/core/Scene.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/core/Dev.h"

namespace game {
namespace {

struct State {
    std::shared_ptr<engine::AsyncSceneLoad> loadingOperation;
    bool preloadingScene = false;
    bool scenePreloaded = false;
    Scene::Action onScenePreloaded;
    Scene::LoadedAction onSceneLoaded;
    engine::Subscription loadedNotification;
};

State& S() {
    static State state;
    return state;
}

void SceneLoaded(const std::string& scene) {
    State& s = S();
    // Dropped before the callback runs: a callback that starts another load subscribes again, and
    // a reset after it would cancel that new subscription.
    s.loadedNotification.Reset();
    if (auto action = std::exchange(s.onSceneLoaded, nullptr)) action(scene);
}

void RegisterForLoaded() {
    S().loadedNotification = engine::SceneManager::SceneLoaded().Subscribe([](const std::string& scene) { SceneLoaded(scene); });
}

// Runs the preload on the camera of the scene that asked for it.
class ScenePreloader : public engine::Component {
public:
    engine::Routine Preload(std::string name) {
        State& s = S();
        s.loadingOperation = engine::SceneManager::LoadSceneAsync(name);
        if (s.loadingOperation == nullptr) {
            s.preloadingScene = false;
            co_return;
        }
        s.loadingOperation->SetAllowSceneActivation(false);
        RegisterForLoaded();
        for (;;) {
            co_await engine::NextFrame();
            // Held back, the load reports 0.9 until it may activate.
            if (s.loadingOperation->IsDone() || s.loadingOperation->Progress() >= 0.9f) break;
        }
        // The flags change before the callback, which is moved out of the state first, so it may
        // itself call ActivatePreloadedScene or PreloadScene.
        s.scenePreloaded = true;
        s.preloadingScene = false;
        if (auto action = std::exchange(s.onScenePreloaded, nullptr)) action();
    }
};

}  // namespace

bool Scene::PreloadScene(const std::string& name, Action onPreloaded, LoadedAction onLoaded) {
    State& s = S();
    if (s.preloadingScene) return false;
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) {
        Dev::LogError("Scene: no main camera to preload " + name);
        return false;
    }
    if (!engine::SceneManager::Has(name)) {
        Dev::LogError("Scene: unknown scene " + name);
        return false;
    }
    s.onScenePreloaded = std::move(onPreloaded);
    s.onSceneLoaded = std::move(onLoaded);
    s.scenePreloaded = false;
    // Set before the routine starts, because Preload clears it when no load operation comes back;
    // setting it afterwards could leave later preloads refused.
    s.preloadingScene = true;
    auto* runner = camera->gameObject().GetComponent<ScenePreloader>();
    if (runner == nullptr) runner = &camera->gameObject().AddComponent<ScenePreloader>();
    runner->StartRoutine(runner->Preload(name));
    return true;
}

bool Scene::ActivatePreloadedScene() {
    State& s = S();
    if (!s.scenePreloaded || s.loadingOperation == nullptr) return false;
    s.loadingOperation->SetAllowSceneActivation(true);
    s.scenePreloaded = false;
    return true;
}

void Scene::LoadScene(const std::string& name, LoadedAction onLoaded) {
    State& s = S();
    s.onSceneLoaded = std::move(onLoaded);
    // Subscribed ahead of the load, so a load that finishes inside the call still reaches the
    // callback.
    RegisterForLoaded();
    engine::SceneManager::LoadScene(name);
}

bool Scene::PreloadingScene() { return S().preloadingScene; }
bool Scene::ScenePreloaded() { return S().scenePreloaded; }

void Scene::ResetForTests() {
    State& s = S();
    s.loadedNotification.Reset();
    s = State{};
}

}  // namespace game
