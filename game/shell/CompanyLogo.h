#pragma once
// The splash logo: the game's mark and name fade and grow in, the car runs
// once round the lane, and the end of the fade-in hands over to the splash.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class Splash;

class CompanyLogo : public engine::Component {
public:
    static constexpr float FadeInSeconds = 0.9f;

    void Awake() override;
    void Update() override;
    // The fade-in's end: the splash may change scene.
    void FadeInFinished();
    // The splash it hands over to (the scene's builder sets it).
    void SetSplash(Splash* s);
    [[nodiscard]] bool Finished() const { return finished; }
    // 0..1 through the fade-in.
    [[nodiscard]] float Progress() const;

private:
    engine::CanvasGroup* group = nullptr;
    engine::Ref<Splash> splash;
    float time = 0.0f;
    bool finished = false;
};

}  // namespace game
