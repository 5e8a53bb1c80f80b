#pragma once
// The consent screen. The simple block asks to accept the terms and the
// privacy policy by continuing; the complex block, shown when the player may
// choose personalised ads, has a toggle each for the terms, the privacy
// policy and personalised ads (optional), plus agree-to-all. Continue needs
// the terms and the privacy policy ticked; the ads choice may stay off.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/IDisplayable.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

class PrivacyFlow;

class ConsentPopup : public engine::Component, public IDisplayable {
public:
    struct Parts {
        engine::GameObject* simpleContinueBlock = nullptr;
        engine::GameObject* complexContinueBlock = nullptr;
        engine::Toggle* termsToggle = nullptr;
        engine::Toggle* adsToggle = nullptr;
        engine::Toggle* privacyToggle = nullptr;
        engine::Toggle* agreeToAllToggle = nullptr;
        engine::Button* continueButton = nullptr;
        // The card, sized to the block shown.
        engine::RectTransform* window = nullptr;
        float simpleHeight = 0.0f;
        float complexHeight = 0.0f;
    };
    void SetParts(Parts parts);
    void SetLoader(PrivacyFlow* flow);

    [[nodiscard]] bool ShowPersonalizedAds() const { return showPersonalizedAds; }
    void SetShowPersonalizedAds(bool show) { showPersonalizedAds = show; }
    // Absent until the choice is shown.
    [[nodiscard]] std::optional<bool> PersonalizedAdsAccepted() const { return personalizedAdsAccepted; }

    void OnShow() override;
    void OnHide() override {}
    void ChoiceChanged();
    void TickAll(bool value);

private:
    void EvaluateChoices();

    Parts parts;
    engine::Ref<PrivacyFlow> loader;
    bool showPersonalizedAds = false;
    std::optional<bool> personalizedAdsAccepted;
    engine::Subscription subscriptions[5];
};

}  // namespace game
