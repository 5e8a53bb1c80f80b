/*
 * Runs the button that sends another car into the race. A press goes through ReleaseCar to
 * Game::PositionCar and then locks the button, which also puts out the glow. PromptRelease lights
 * the glow once the score meets the practice row's threshold, but only while the button is
 * unlocked. Parts left null are skipped, and without a race a press just locks the button.
 */
#include "game/race/display/ManualReleaser.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/scene/ColorTheme.h"
#include "game/race/scene/Game.h"
#include "game/race/track/TrackPrefab.h"

namespace game {

void ManualReleaser::Awake() {
    finished = Game::OnGameFinished().Subscribe([this] { OnGameFinished(); });
}

void ManualReleaser::SetParts(const Parts& p) {
    parts = p;
    // Dropped before the new button is looked at, so parts without a button leave no old one still
    // releasing cars.
    clicks.Reset();
    if (parts.addButton != nullptr) clicks = parts.addButton->OnClick().Subscribe([this] { ReleaseCar(); });
}

void ManualReleaser::OnDestroy() {
    finished.Reset();
    clicks.Reset();
}

void ManualReleaser::Visible(bool visible) { gameObject().SetActive(visible); }

void ManualReleaser::Interactable(bool value) {
    if (parts.addButton != nullptr) parts.addButton->SetInteractable(value);
    // Unlocking does not light the glow again; that waits for the next PromptRelease.
    if (!value && parts.buttonAnimator != nullptr) parts.buttonAnimator->SetBool("Glowing", false);
}

bool ManualReleaser::IsInteractable() const { return parts.addButton != nullptr && parts.addButton->Interactable(); }

bool ManualReleaser::Glowing() const { return parts.buttonAnimator != nullptr && parts.buttonAnimator->GetBool("Glowing"); }

void ManualReleaser::UpdateCounter(int cars) {
    if (parts.counterText != nullptr) parts.counterText->SetText(std::to_string(cars));
}

void ManualReleaser::PromptRelease(int numberOfCars, int totalPoints) {
    if (!IsInteractable()) return;
    // Stays 0 without a race, track prefab or practice row, so zero points are then enough. With a
    // nextThreshold of 20, a total of 19 leaves the button unlit and 20 lights it.
    float threshold = 0.0f;
    if (const Game* race = game.Get()) {
        if (const TrackPrefab* track = race->GetTrackPrefab()) {
            if (const PracticeConfig* row = track->GetPracticeConfig(numberOfCars)) {
                threshold = static_cast<float>(row->nextThreshold);
            }
        }
    }
    if (threshold <= static_cast<float>(totalPoints) && parts.buttonAnimator != nullptr) {
        parts.buttonAnimator->SetBool("Glowing", true);
    }
}

void ManualReleaser::ReleaseCar() {
    if (Game* race = game.Get()) race->PositionCar(true);
    Interactable(false);
}

void ManualReleaser::SetTheme(const ColorTheme& theme) {
    if (parts.barImage != nullptr) parts.barImage->SetColor(theme.counterCircle);
    if (parts.carImage != nullptr) parts.carImage->SetColor(theme.background);
    if (parts.counterImage != nullptr) parts.counterImage->SetColor(theme.counterNeedle);
    if (parts.plusImage != nullptr) parts.plusImage->SetColor(theme.background);
    if (parts.plusBgImage != nullptr) parts.plusBgImage->SetColor(theme.background);
}

void ManualReleaser::OnGameFinished() { Interactable(false); }

std::shared_ptr<const engine::AnimatorController> ManualReleaser::GlowController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddBool("Glowing");
        // Idle holds both animated values at rest, so leaving Glow halfway through a pulse cannot
        // leave the button enlarged or half lit.
        c->AddState("Idle").Hold("", engine::AnimProperty::Scale, 1.0f).Hold("Glow", engine::AnimProperty::Alpha, 0.0f);
        auto& glow = c->AddState("Glow", 1.0f, true);
        // Both curves end on the value they start from, so one pulse runs into the next without a
        // jump.
        glow.floats.push_back({"", engine::AnimProperty::Scale, engine::Curve({{0.0f, 1.0f}, {0.5f, 1.08f}, {1.0f, 1.0f}})});
        glow.floats.push_back({"Glow", engine::AnimProperty::Alpha, engine::Curve({{0.0f, 0.35f}, {0.5f, 1.0f}, {1.0f, 0.35f}})});
        c->AddTransition("Idle", "Glow").When("Glowing", true);
        c->AddTransition("Glow", "Idle").When("Glowing", false);
        return c;
    }();
    return controller;
}

void ManualReleaser::SetRace(Game* race) { game = race; }

}  // namespace game
