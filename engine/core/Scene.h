#pragma once
// Scenes are built in code by a builder registered under a name. Loading one
// replaces every object that was not marked to survive, at the end of the frame.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

using SceneBuilder = std::function<void()>;

// A background load: progress stops at 0.9 until activation is allowed.
class AsyncSceneLoad {
public:
    explicit AsyncSceneLoad(std::string name) : name_(std::move(name)) {}
    [[nodiscard]] const std::string& SceneName() const { return name_; }
    [[nodiscard]] float Progress() const { return progress_; }
    [[nodiscard]] bool IsDone() const { return done_; }
    [[nodiscard]] bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class World;
    std::string name_;
    float progress_ = 0.0f;
    bool allowActivation_ = true;
    bool done_ = false;
};

class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    [[nodiscard]] static bool Has(const std::string& name);
    // Replaces the scene at the end of this frame. False for an unknown name.
    static bool LoadScene(const std::string& name);
    // Loads in the background; held back while activation is not allowed. Null for an unknown name.
    static std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    [[nodiscard]] static const std::string& ActiveSceneName();
    // Raised after a scene was built and activated, with its name.
    static EventSink<const std::string&>& SceneLoaded();
};

}  // namespace engine
