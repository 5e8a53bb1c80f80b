#pragma once
// The add-car control of practice tracks: a button that puts the next car on
// the start lane, the number of cars, and a glow once enough points were
// scored with the cars on the track.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/race/scene/AddCarControl.h"

namespace engine {
class Animator;
class AnimatorController;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class Game;
struct ColorTheme;

class ManualReleaser : public engine::Component, public IAddCarControl {
public:
    struct Parts {
        engine::Button* addButton = nullptr;
        engine::Text* counterText = nullptr;
        engine::Image* barImage = nullptr;
        engine::Image* carImage = nullptr;
        engine::Image* counterImage = nullptr;
        engine::Image* plusImage = nullptr;
        engine::Image* plusBgImage = nullptr;
        engine::Animator* buttonAnimator = nullptr;
    };
    void SetParts(const Parts& p);
    // The race it adds cars to.
    void SetRace(Game* race);

    void Visible(bool visible) override;
    void Interactable(bool value) override;
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] bool Glowing() const;
    void UpdateCounter(int cars) override;
    void PromptRelease(int numberOfCars, int totalPoints) override;
    void ReleaseCar();
    void SetTheme(const ColorTheme& theme);
    void OnGameFinished();
    [[nodiscard]] const Parts& GetParts() const { return parts; }

    // The button's glow, shared by every releaser.
    [[nodiscard]] static std::shared_ptr<const engine::AnimatorController> GlowController();

    void Awake() override;
    void OnDestroy() override;

private:
    Parts parts;
    engine::Ref<Game> game;
    engine::Subscription finished;
    engine::Subscription clicks;
};

}  // namespace game
