#pragma once
// The first scene's component: sets the app up, preloads the loader scene
// and activates it once the logo's fade-in has ended and the preload is
// ready, whichever comes last.
#include "engine/core/Component.h"
#include "game/core/SingleInstance.h"
#include "engine/core/Routine.h"

namespace game {

class Splash : public engine::Component, public SingleInstance<Splash> {
public:
    static constexpr const char* NextScene = "Loader";

    [[nodiscard]] bool SceneReady() const { return sceneReady; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Waits frame by frame for the preload, then activates it.
    engine::Routine ChangeScene();

private:
    engine::Routine StartUp();

    bool sceneReady = false;
};

}  // namespace game
