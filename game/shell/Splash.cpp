/*
 * Preloads the next scene and activates it on request; ChangeScene polls sceneReady, so it may be
 * started before the preload is done.
 */
#include "game/shell/Splash.h"

#include "engine/core/Object.h"
#include "game/core/App.h"
#include "game/core/Dev.h"
#include "game/core/Scene.h"

namespace game {

void Splash::Awake() {
    if (!ClaimOrDestroy(*this)) return;
    App::Initialize();
}

void Splash::Start() { StartRoutine(StartUp()); }

void Splash::OnDestroy() {
    Release(*this);
}

engine::Routine Splash::StartUp() {
    co_await engine::NextFrame();
    Dev::Log("Scene: Splash");
    // The preload's callback may outlive this component, so it goes through a Ref checked before
    // use.
    engine::Ref<Splash> self(this);
    Scene::PreloadScene(NextScene, [self] {
        if (Splash* s = self.Get()) s->sceneReady = true;
    });
}

engine::Routine Splash::ChangeScene() {
    while (!sceneReady) co_await engine::NextFrame();
    Scene::ActivatePreloadedScene();
}

}  // namespace game
