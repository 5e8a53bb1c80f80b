#pragma once
// Scene changes: at once in place of the current scene, or preloaded in the
// background with its activation held back until asked for. One preload at
// a time; its routine runs on a component of the current scene's main camera.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AsyncSceneLoad;
}

namespace game {

class Scene {
public:
    using Action = std::function<void()>;
    using LoadedAction = std::function<void(const std::string& scene)>;

    // False while a preload runs (or with no main camera to run it, or an unknown scene).
    static bool PreloadScene(const std::string& name, Action onPreloaded = nullptr, LoadedAction onLoaded = nullptr);
    // False when no preloaded scene waits.
    static bool ActivatePreloadedScene();
    static void LoadScene(const std::string& name, LoadedAction onLoaded = nullptr);

    [[nodiscard]] static bool PreloadingScene();
    [[nodiscard]] static bool ScenePreloaded();

    static void ResetForTests();
};

}  // namespace game
